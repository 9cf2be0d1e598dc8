/*
 * Builds the two texts the program shows about itself and returns each as a new string, leaving
 * the printing to the caller. The help is one long literal with the website's address joined to
 * its end, while the version line is pieced together from constants. The two functions share no
 * state and can be called in any order, any number of times. Nothing in the help is worked out
 * from the option parsing or the reading code, so a changed default, option or output format has
 * to be carried over into the wording by hand.
 */
#include "cli/help_text.h"

#include "version.h"

// The paragraph on input describes what ReportFormulaStream and LineReader do, so they must change
// together. For example, the input "H2O", an empty line and "NaCl" without a final LF gives three
// results: the empty line is passed to the reporter like any other and takes number 2, which keeps
// NaCl at number 3, and the last line counts though no LF ends it. Skipping empty lines there
// would break the promise that result K answers line K. The program's name is typed out in the
// usage, the error form and the examples, so a new ProgramName does not reach them.
std::string HelpText() {
    std::string text =
        R"(Usage: zephrane-cli [OPTION]... [FORMULA]...
Prints the molecular weight of each chemical formula, or its monoisotopic or
nominal mass, the m/z of its ions and its isotope pattern.

Formulas come from the FORMULA arguments and the files named with --file, in
the order given; from standard input only when neither is given. In a file every
line is a formula, an empty line too (it weighs 0), so result K answers line K.
A line ends at LF; a CR just before the LF is dropped as well. A last line
without LF counts; a UTF-8 byte-order mark at the start of a file is skipped. A
NUL byte in a line is an error at its column. Input in UTF-16 or UTF-32 is
refused: convert it first, e.g. iconv -f UTF-16LE -t UTF-8 < in.txt > out.txt.

Options:
  --decimals N    show N decimals, N from 2 to 5 (default 2), rounded half up,
                  with the decimal symbol of the locale (LC_NUMERIC)
  --raw           show the weight as the shortest decimal that reads back to the
                  same double, always with a full stop or an exponent (0.0,
                  18.01528, 1e+40; "inf", "nan" if absurd counts make it so);
                  --decimals then applies to the composition only
  --format F      plain (default): one line per formula, the weight or "?";
                  tsv: a header line, then per formula a row of formula,
                  weight, error message and error column, tab-separated;
                  json: JSON Lines, one object per formula with the keys
                  formula, weight (a number, or null on error), text (the
                  weight as plain shows it, or "?") and error (null, or
                  {"message": ..., "column": ...})
  --composition   add each element's atom count, mass and share of the weight,
                  in Hill order (C, H, then the others alphabetically):
                  plain: an indented line per element under the weight
                  (element, count, mass, percent), so no longer one line per
                  formula; tsv: four more columns, element, count, mass and
                  fraction, filled on one extra row per element, which leaves
                  the first four empty; json: the key composition, a list of
                  {"element", "count", "mass", "fraction"}
  --mass M        the mass printed, and summed in the composition:
                  average (default): the molecular weight, from the standard
                  atomic weights, for weighing out a substance;
                  monoisotopic: each element as its most abundant isotope, the
                  main peak of a high-resolution mass spectrum;
                  nominal: the mass numbers of those isotopes, whole counts
                  only, what a low-resolution mass spectrometer reads.
                  tsv names the column and json the key after the mass:
                  monoisotopic_mass or nominal_mass in place of weight.
                  Tc, Pm, Po to Ac and Np to Lr have no natural isotopic
                  composition and so no exact mass: an error at the symbol
  --ion NAME      add the m/z of the ion NAME of the molecule M, from its
                  monoisotopic mass, the electrons' mass counted; NAME is one
                  of [M]+ [M+H]+ [M+NH4]+ [M+Na]+ [M+K]+ [2M+H]+ [M+2H]2+
                  [M+3H]3+ [M]- [M-H]- [M+Cl]- [M+HCOO]- [M+CH3COO]- (quote it
                  in a shell); may be given more than once. Written like the
                  mass (--decimals, --raw): plain: after the mass on its line,
                  each after a tab ("?" each on error); tsv: a column "mz NAME"
                  each, after the error's column; json: the key ions,
                  {NAME: {"mz": number or null, "text": ...}, ...}
  --pattern       add the isotope pattern: the peaks a mass spectrum shows, each
                  with its m/z and its intensity. With --ion, the pattern of
                  each ion asked for, as the spectrum shows it; otherwise that
                  of the molecule (its masses). The peaks are sorted by m/z.
                  plain: an indented line per peak under the result (and the
                  composition): with --ion the ion's name, then m/z written like
                  the mass and the intensity in % of the tallest peak; tsv: the
                  columns [ion,] peak_mz, probability, relative_intensity and
                  pattern_note, filled on one extra row per peak (the note on
                  the formula's row); json: the key pattern (in each ion's
                  object with --ion), a list of {"mz", "probability",
                  "relative_intensity"}, and the key pattern_notes, a list.
                  A decimal count is read as a mixture of whole molecules (C2.5:
                  half C2, half C3), and a note says so. A formula whose pattern
                  cannot be worked out (no exact mass, too wide, an ion that
                  takes away atoms the formula lacks) is an error like any other
  --threshold F   the peaks down to the fraction F of the tallest, F from 0 to 1
                  (default 0.001); below 1e-10 the peaks are those down to
                  1e-10, and a note says so
  --coverage P    instead of a threshold (not with --threshold), the fewest
                  peaks whose probabilities add up to at least P, above 0 and at
                  most 1 (e.g. 0.9999); above 1 - 1e-10, a note says what is
                  covered
  --resolving-power R
                  0 (default): one peak per nominal mass, each at the mean m/z
                  of its isotopologues; R > 0: the fine structure, peaks closer
                  than m/R merged (use --decimals 4 or 5 to tell them apart).
                  --threshold, --coverage and --resolving-power imply --pattern;
                  numbers take a full stop (0.001, 1e-3) whatever the locale
  -f, --file FILE read formulas from FILE, one per line; "-" is standard input;
                  may be given more than once
  -j, --jobs N    evaluate on N threads (default: the processors the program
                  may use); the output is exactly that of --jobs 1
  --help          show this help and exit
  --version       show the version and exit
  --              end of options: every later argument is a formula

Each error goes to standard error as one line, in the GNU form
  zephrane-cli:SOURCE:LINE:COLUMN: Reason: ...!
where SOURCE is the file, "standard input" or "argument N" (N counting the
arguments after the program name), and COLUMN counts characters from 1, leading
blanks included. Control characters and bytes that are not UTF-8 show as \n,
\x1b, \xff. The tsv format escapes formula and message the same way.

Exit status: 0 when every formula was read without error, 1 when any had an
error, 2 on a usage error or when reading or writing failed.

Examples:
  zephrane-cli H2O '(NH4)2SO4'                   prints 18.02 and 132.14
  zephrane-cli --decimals 5 -f formulas.txt      one weight per line of the file
  zephrane-cli 'H2O x'                           prints ?, and on standard error
      zephrane-cli:argument 1:1:4: Reason: Blank is not allowed!
  zephrane-cli --format tsv -f in.txt > out.tsv  a table for a spreadsheet
  zephrane-cli --format json --composition C6H12O6
      {"formula":"C6H12O6","weight":180.15588,"text":"180.16","error":null,
       "composition":[{"element":"C","count":6.0,"mass":72.0642,...},...]}
  zephrane-cli --composition H2O                 18.02, then one line each for
                                                 H and O: count, mass, percent
  zephrane-cli --mass monoisotopic --ion '[M+H]+' --ion '[M-H]-' C8H10N4O2
      194.08<TAB>195.09<TAB>193.07  (caffeine and two of its ions)
  zephrane-cli --mass nominal C8H10N4O2          194.00
  zephrane-cli --pattern C6H5Cl                  112.56, then the chlorine's 3:1
      112.01  100.00 %                           peaks, one line each
      113.01    6.55 %
      114.01   32.17 %
      115.01    2.10 %
  zephrane-cli --ion '[M+H]+' --coverage 0.9999 --resolving-power 100000
      --decimals 5 -f formulas.txt               the fine structure of [M+H]+

Website: )";
    // The literal stops after "Website: " with its blank and no line break, so the address lands
    // on the same line. Text added to the help belongs above that last line, or it would come
    // between the label and the address.
    text += ZephraneWebsite;
    // Ends the last line, so a shell prompt starts on a line of its own. A caller that adds
    // another line feed would print an empty line.
    text += '\n';
    return text;
}

// Gives one line in the usual GNU layout: the program's name, the package in parentheses, then the
// version. Scripts often take the version as the last word of such a line, so anything new is
// better put on a line below.
std::string VersionText() {
    // Starts as a std::string because ProgramName is a plain character pointer, and joining it to
    // a literal with + would not compile.
    std::string text = ProgramName;
    // The blanks on both sides are part of the literal, since += puts nothing between the pieces.
    text += " (Zephrane) ";
    text += ZephraneVersion;
    text += '\n';
    return text;
}
