#include "case_name.h"
#include "formula/adducts.h"
#include "formula/isotopes.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Caffeine, C8H10N4O2, from its element counts.
double CaffeineMass() {
    return 8 * MonoisotopicMass(6) + 10 * MonoisotopicMass(1) + 4 * MonoisotopicMass(7) +
           2 * MonoisotopicMass(8);
}

// Literature values given to nine decimals: within half a unit of the last.
TEST(Adducts, CaffeineAndItsProtonatedIonMatchTheLiterature) {
    EXPECT_NEAR(CaffeineMass(), 194.080375579, 5e-10);
    const auto protonated = FindAdduct("[M+H]+");
    ASSERT_TRUE(protonated.has_value());
    EXPECT_NEAR(AdductMassToCharge(*protonated, CaffeineMass()), 195.087652031, 5e-10);
}

struct IonCase {
    const char* name;
    const char* adduct;
    double massToCharge;
};

void PrintTo(const IonCase& c, std::ostream* out) {
    *out << c.adduct;
}

// Caffeine's ions, worked out with exact decimal arithmetic from the isotope table's masses
// and the electron's (CODATA 2018), rounded to twelve decimals. A wrong atom count or a lost
// electron is off by 1e-4 u or more; a few roundings of doubles near 400 stay below 1e-12.
const IonCase Ions[] = {
    {"RadicalCation", "[M]+", 194.079826999251},
    {"Protonated", "[M+H]+", 195.087652031481},
    {"Ammonium", "[M+NH4]+", 212.114201132601},
    {"Sodium", "[M+Na]+", 217.069596281251},
    {"Potassium", "[M+K]+", 233.043533485651},
    {"ProtonatedDimer", "[2M+H]+", 389.168027610641},
    {"DoublyProtonated", "[M+2H]2+", 98.047464241901},
    {"TriplyProtonated", "[M+3H]3+", 65.700734978708},
    {"RadicalAnion", "[M]-", 194.080924159069},
    {"Deprotonated", "[M-H]-", 193.073099126839},
    {"Chloride", "[M+Cl]-", 229.049776841069},
    {"Formate", "[M+HCOO]-", 239.078578430439},
    {"Acetate", "[M+CH3COO]-", 253.094228494899},
};

class IonTest : public testing::TestWithParam<IonCase> {};

TEST_P(IonTest, MassToChargeCountsAtomsAndElectrons) {
    const auto adduct = FindAdduct(GetParam().adduct);
    ASSERT_TRUE(adduct.has_value());
    EXPECT_EQ(adduct->name, GetParam().adduct);
    EXPECT_NEAR(AdductMassToCharge(*adduct, CaffeineMass()), GetParam().massToCharge, 1e-11);
}

INSTANTIATE_TEST_SUITE_P(Caffeine, IonTest, testing::ValuesIn(Ions), CaseName());

TEST(Adducts, EveryKnownAdductHasACaseAbove) {
    for (const Adduct& adduct : KnownAdducts()) {
        const bool tested = std::any_of(std::begin(Ions), std::end(Ions),
                                        [&](const IonCase& c) { return adduct.name == c.adduct; });
        EXPECT_TRUE(tested) << adduct.name;
    }
    EXPECT_EQ(KnownAdducts().size(), std::size(Ions));
}

TEST(Adducts, OnlyTheExactNameIsFound) {
    for (const char* name : {"", "M+H", "[M+H]", "[m+h]+", "[M+H]+ ", " [M+H]+", "[M+H]1+",
                             "[M+X]+", "[M+H]-", "[M+H]+\n"}) {
        EXPECT_FALSE(FindAdduct(name).has_value()) << '"' << name << '"';
    }
}

} // namespace
