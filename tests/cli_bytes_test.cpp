// zephrane-cli on any bytes: NULs inside a line, input in UTF-16 or UTF-32, control
// characters and stray bytes in reports, and a standard error that cannot be written.
#include "cli_runner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Runs zephrane-cli as a separate program on bytes that are not plain UTF-8 text and checks its
// standard output, standard error and exit status. Most cases are rows for ExpectRuns, which hold
// a name, the arguments, the standard input, the two expected outputs and the status. Inputs with
// a NUL carry the s suffix, since a plain literal would end at it. In these cases status 1 stands
// for a formula with an error, and 2 for an input or output that failed, even when a formula
// failed as well.
const std::string NulReason = "Reason: Atomic number for  \\x00 not found!\n";

// A NUL costs only its own line: in the first row it is the fourth character, so the report says
// 1:4, and the O of the next line is still weighed. The leftmost error is the one reported. In the
// second row that is the \xC3\xA9 at column 3, behind two blanks, so the NUL after it goes
// unmentioned.
TEST(CliBytesTest, NulInsideALineIsAnErrorAtItsColumn) {
    ExpectRuns({
        {"after a whole formula",
         {},
         "H2O\0junk\nO\n"s,
         "?\n16.00\n",
         "zephrane-cli:standard input:1:4: " + NulReason,
         1},
        {"columns count characters before the NUL",
         {"--raw"},
         "  \xC3\xA9\0"s,
         "?\n",
         "zephrane-cli:standard input:1:3: Reason: Atomic number for  \xC3\xA9 not found!\n",
         1},
        {"an error further left wins",
         {},
         "H x\0"s,
         "?\n",
         "zephrane-cli:standard input:1:2: Reason: Blank is not allowed!\n",
         1},
        {"an unclosed group meets the NUL first",
         {},
         "(H\0)"s,
         "?\n",
         "zephrane-cli:standard input:1:3: " + NulReason,
         1},
        {"a letter that needs a second one meets the NUL first",
         {},
         "A\0l"s,
         "?\n",
         "zephrane-cli:standard input:1:2: " + NulReason,
         1},
        {"at the start, in a later line",
         {},
         "H\n\0H\n"s,
         "1.01\n?\n",
         "zephrane-cli:standard input:2:1: " + NulReason,
         1},
    });
    // The formats for programs report the NUL the same way.
    const CliRun run = RunCli({"--format", "tsv"}, "H2O\0x"s);
    // The formula field is escaped too, so the NUL arrives as the four characters \x00 and the row
    // stays readable as text.
    EXPECT_EQ(run.out, "formula\tweight\terror\tcolumn\n"
                       "H2O\\x00x\t?\tReason: Atomic number for  \\x00 not found!\t4\n");
    EXPECT_EQ(run.exitStatus, 1);
}

// Puts a zero byte after each input byte, which is right only for ASCII: "H2" becomes 48 00 32 00.
// Applied to its own result it gives UTF-32LE, because the zeros are widened too: 48 00 becomes 48
// 00 00 00.
std::string Utf16LittleEndian(std::string_view ascii) {
    std::string wide;
    for (const char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// Turns little endian into big endian by reversing each group of unit bytes: with unit 2, 48 00
// becomes 00 48. Bytes left over at the end stay as they are. A unit of 0 would never advance the
// loop.
std::string Reversed(std::string text, std::size_t unit) {
    for (std::size_t i = 0; i + unit <= text.size(); i += unit) {
        std::reverse(text.begin() + static_cast<std::ptrdiff_t>(i),
                     text.begin() + static_cast<std::ptrdiff_t>(i + unit));
    }
    return text;
}

// Each encoding comes with and without its byte order mark, so the zero bytes alone must give it
// away. The mark of UTF-32LE begins with that of UTF-16LE, so the longer one has to be told apart
// from the shorter.
TEST(CliBytesTest, WideEncodingsAreRefusedWithTheWayToConvert) {
    const std::string utf16le = Utf16LittleEndian("H2O\r\nNaCl\n");
    const std::string utf32le = Utf16LittleEndian(Utf16LittleEndian("H2O\nNaCl\n"));
    struct EncodingCase {
        const char* encoding;
        std::string input;
    };
    const std::vector<EncodingCase> cases = {
        {"UTF-16LE", "\xFF\xFE"s + utf16le},
        {"UTF-16LE", utf16le},
        {"UTF-16BE", "\xFE\xFF"s + Reversed(utf16le, 2)},
        {"UTF-16BE", Reversed(utf16le, 2)},
        {"UTF-32LE", "\xFF\xFE\0\0"s + utf32le},
        {"UTF-32LE", utf32le},
        {"UTF-32BE", "\0\0\xFE\xFF"s + Reversed(utf32le, 4)},
        {"UTF-32BE", Reversed(utf32le, 4)},
    };
    for (const EncodingCase& row : cases) {
        // The size tells a row with a byte order mark from the one without: 22 bytes against 20 in
        // UTF-16, 40 against 36 in UTF-32.
        SCOPED_TRACE(row.input.size());
        const CliRun run = RunCli({}, row.input);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "zephrane-cli: cannot read standard input: it is in "s + row.encoding +
                               ", not UTF-8; convert it first, e.g. with: iconv -f " +
                               row.encoding + " -t UTF-8\n");
        EXPECT_EQ(run.exitStatus, 2);
    }

    // A file in UTF-16 is refused alone; the inputs around it are read.
    const TemporaryDirectory directory;
    const std::string wide = directory.File("wide.txt");
    WriteFile(wide, "\xFF\xFE"s + utf16le);
    const CliRun run = RunCli({"H", "-f", wide, "O"});
    EXPECT_EQ(run.out, "1.01\n16.00\n");
    EXPECT_EQ(run.err, "zephrane-cli: cannot read " + wide +
                           ": it is in UTF-16LE, not UTF-8; convert it first, e.g. with: iconv "
                           "-f UTF-16LE -t UTF-8\n");
    // Both formulas are valid; the refused file alone makes the status 2.
    EXPECT_EQ(run.exitStatus, 2);
}

TEST(CliBytesTest, ReportsAreOneLineWhateverTheBytes) {
    // Each byte no rule accepts is quoted in the message: controls, DEL and stray bytes come
    // out escaped, so that a report can neither break its line nor steer a terminal.
    ExpectRuns({
        {"controls, DEL, C1 and a stray byte",
         {"\x1b[31m", "\r", "\x7f", "\xC2\x9B", "\xFF", "\xC3\xA9"},
         "",
         "?\n?\n?\n?\n?\n?\n",
         "zephrane-cli:argument 1:1:1: Reason: Atomic number for  \\x1b not found!\n"
         "zephrane-cli:argument 2:1:1: Reason: Atomic number for  \\r not found!\n"
         "zephrane-cli:argument 3:1:1: Reason: Atomic number for  \\x7f not found!\n"
         "zephrane-cli:argument 4:1:1: Reason: Atomic number for  \\xc2\\x9b not found!\n"
         "zephrane-cli:argument 5:1:1: Reason: Atomic number for  \\xff not found!\n"
         "zephrane-cli:argument 6:1:1: Reason: Atomic number for  \xC3\xA9 not found!\n",
         1},
        {"a line end inside a formula read from a line: only CR can be there",
         {},
         "H\rO\n",
         "?\n",
         "zephrane-cli:standard input:1:2: Reason: Atomic number for  \\r not found!\n",
         1},
    });
    const TemporaryDirectory directory;
    // This file must exist, so that its name appears in a report about the formula x, while the
    // second name is left missing to appear in the message of a failed open.
    const std::string name = directory.File("two\nlines\xFF");
    WriteFile(name, "x\n");
    const CliRun run = RunCli({"--file", name, "-f", directory.File("no\tsuch")});
    EXPECT_EQ(run.out, "?\n");
    // File is used here only to put the directory before the escaped name; no file is called that.
    EXPECT_EQ(run.err, "zephrane-cli:" + directory.File("two\\nlines\\xff") +
                           ":1:1: Reason: Atomic number for  x not found!\n" +
                           "zephrane-cli: cannot open " + directory.File("no\\tsuch") +
                           ": No such file or directory\n");
    EXPECT_EQ(run.exitStatus, 2);
}

// Every write to /dev/full fails for lack of space. Xx needs a report, so its status is 2 where a
// delivered report would give 1. Standard output goes to an ordinary file and cannot be the cause.
TEST(CliBytesTest, FailedWriteToStandardErrorGivesStatus2) {
    const TemporaryDirectory directory;
    const std::string output = directory.File("output");
    EXPECT_EQ(RunCliOnFiles({"H2O", "Xx"}, "/dev/null", output, "/dev/full").exitStatus, 2);
    // Nothing to report: standard error is not written, and all is well.
    EXPECT_EQ(RunCliOnFiles({"H2O"}, "/dev/null", output, "/dev/full").exitStatus, 0);
}

} // namespace
