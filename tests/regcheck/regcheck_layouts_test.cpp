// The layout tables against the lengths and columns the register layouts name, so a width typed
// wrong in a table shows up here and not as a false finding in a writer's test.
#include <gtest/gtest.h>

#include "support/regcheck/regcheck_internal.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// First column of a field in a layout version, 0 when the register has no such field.
int Column(const regcheck::stRegisterLayout& layout, const std::string& sField, int iVersion) {
  // Columns count from 1, as in the register layouts. The widths of the fields before the match
  // are added up, so the result is where the field starts. In E12 of version 2 the fields before
  // CRZ take 46 characters, which gives 47; CRZ is 6 wide, so COO follows at 53.
  int iColumn = 1;
  for (const auto& field : layout.fields) {
    if (sField == field.pszName) return iColumn;
    iColumn += regcheck::FieldWidth(field, iVersion);
  }
  return 0;
}

// The versions differ by 3 characters for each COO, CCF, GNF or GRG in a register, as those
// counters grow from 6 to 9 digits. E12 has one of them (101 to 104), E14 two (191 to 197), E16
// three (90 to 99) and E11 four (136 to 148). Registers without them keep one length.
TEST(RegcheckLayouts, LineLengthsOfEveryRegister) {
  struct {
    const char* pszRegister;
    int iVersion1, iVersion2;
  } cotepe[] = {{"E01", 166, 166}, {"E02", 272, 272}, {"E03", 106, 106}, {"E04", 112, 112}, {"E05", 82, 82},
                {"E06", 76, 76},   {"E07", 62, 62},   {"E08", 78, 78},   {"E09", 65, 65},   {"E10", 84, 90},
                {"E11", 136, 148}, {"E12", 101, 104}, {"E13", 72, 72},   {"E14", 191, 197}, {"E15", 267, 273},
                {"E16", 90, 99},   {"E17", 80, 80},   {"E18", 80, 80},   {"E19", 191, 197}, {"E20", 142, 148},
                {"E21", 106, 115}, {"E22", 55, 55}};
  for (const auto& c : cotepe) {
    EXPECT_EQ(regcheck::LineLength(*regcheck::CotepeLayout(c.pszRegister, 0, 1), 1), c.iVersion1) << c.pszRegister;
    EXPECT_EQ(regcheck::LineLength(*regcheck::CotepeLayout(c.pszRegister, 0, 2), 2), c.iVersion2) << c.pszRegister;
  }
  // The second argument is a line length that picks the longer form of a register, while 0 above
  // gets the plain one. E09 grows from 65 by 1, 4 and 9 characters to 79. E14 adds texts of 560
  // and 84 (191 + 644 = 835), and in version 2 a third of 44 (197 + 688 = 885).
  EXPECT_EQ(regcheck::LineLength(*regcheck::CotepeLayout("E09", 79, 2), 2), 79);
  EXPECT_EQ(regcheck::LineLength(*regcheck::CotepeLayout("E14", 835, 1), 1), 835);
  EXPECT_EQ(regcheck::LineLength(*regcheck::CotepeLayout("E14", 885, 2), 2), 885);

  // In table order, R01 to R07, so a layout moved within PafLayouts() fails here. The counters are
  // 6 digits wide, hence version 1.
  const int kPaf[] = {310, 101, 72, 191, 268, 84, 106};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(regcheck::LineLength(regcheck::PafLayouts()[i], 1), kPaf[i]);
  for (const auto& layout : regcheck::SintegraLayouts()) {
    EXPECT_EQ(regcheck::LineLength(layout, 1), 126) << layout.pszRegister;
  }
}

TEST(RegcheckLayouts, ColumnsOfTheAtoCotepeFields) {
  // The shift between the two columns shows how many widened counters come before the field. In
  // E11 COO starts at 57 in both versions, GNF is 3 later in version 2, CCF 6, the sixth counter 9
  // and the ninth counter 12.
  struct {
    const char* pszRegister;
    const char* pszField;
    int iVersion1, iVersion2;
  } cases[] = {
      {"E01", "source", 113, 113},          {"E01", "first CRZ", 116, 116},
      {"E01", "last CRZ", 122, 122},        {"E01", "first date", 128, 128},
      {"E01", "last date", 136, 136},       {"E01", "layout", 152, 152},
      {"E02", "user number", 271, 271},     {"E04", "IE", 75, 75},
      {"E10", "first COO", 59, 59},         {"E10", "last COO", 65, 68},
      {"E10", "user CNPJ", 71, 77},         {"E11", "CRO", 45, 45},
      {"E11", "CRZ", 51, 51},               {"E11", "COO", 57, 57},
      {"E11", "GNF", 63, 66},               {"E11", "CCF", 69, 75},
      {"E11", "sixth counter", 75, 84},     {"E11", "seventh counter", 81, 90},
      {"E11", "GRG", 87, 96},               {"E11", "ninth counter", 93, 105},
      {"E11", "CFD", 99, 111},              {"E11", "grand total", 105, 117},
      {"E11", "date", 123, 135},            {"E11", "time", 131, 143},
      {"E12", "CRZ", 47, 47},               {"E12", "COO", 53, 53},
      {"E12", "CRO", 59, 62},               {"E12", "movement date", 65, 68},
      {"E12", "emission date", 73, 76},     {"E12", "emission time", 81, 84},
      {"E12", "gross sales", 87, 90},       {"E12", "ISSQN discount", 101, 104},
      {"E13", "totaliser", 53, 53},         {"E13", "value", 60, 60},
      {"E14", "CCF", 47, 47},               {"E14", "COO", 53, 56},
      {"E14", "date", 59, 65},              {"E14", "subtotal", 67, 73},
      {"E14", "discount", 81, 87},          {"E14", "discount kind", 94, 100},
      {"E14", "surcharge", 95, 101},        {"E14", "surcharge kind", 108, 114},
      {"E14", "net total", 109, 115},       {"E14", "cancel", 123, 129},
      {"E14", "cancelled surcharge", 124, 130}, {"E14", "order", 137, 143},
      {"E14", "buyer name", 138, 144},      {"E14", "buyer document", 178, 184},
      {"E15", "COO", 47, 47},               {"E15", "item number", 59, 65},
      {"E15", "quantity", 176, 182},        {"E15", "unit price", 186, 192},
      {"E15", "net total", 210, 216},       {"E15", "cancel", 231, 237},
      {"E15", "price decimals", 267, 273},  {"E16", "COO", 47, 47},
      {"E16", "CDC", 65, 74},               {"E16", "CRZ", 69, 78},
      {"E16", "denomination", 75, 84},      {"E16", "date", 77, 86},
      {"E16", "time", 85, 94},              {"E17", "totaliser", 53, 53},
      {"E17", "value", 68, 68},             {"E18", "payment means", 53, 53},
      {"E19", "COO", 47, 47},               {"E19", "GNF", 53, 56},
      {"E19", "cancel", 123, 129},          {"E20", "value", 77, 83},
      {"E20", "cancel", 129, 135},          {"E21", "COO", 47, 47},
      {"E21", "payment means", 65, 74},     {"E21", "value", 80, 89},
      {"E21", "reversal", 93, 102},         {"E21", "reversed value", 94, 103},
      {"E22", "sequence number", 44, 44},   {"E22", "date", 48, 48},
  };
  for (const auto& c : cases) {
    for (int iVersion : {1, 2}) {
      const regcheck::stRegisterLayout* pLayout = regcheck::CotepeLayout(c.pszRegister, 0, iVersion);
      // ASSERT, because the pointer is dereferenced next; a missing layout ends the test.
      ASSERT_NE(pLayout, nullptr) << c.pszRegister;
      // A field name the layout lacks gives column 0, which no row expects, so a misspelt name
      // fails too.
      EXPECT_EQ(Column(*pLayout, c.pszField, iVersion), iVersion == 1 ? c.iVersion1 : c.iVersion2)
          << c.pszRegister << " " << c.pszField << " version " << iVersion;
    }
  }
  // The extended forms: E09's two extra fields, E14's texts (the third only in version 2).
  EXPECT_EQ(Column(*regcheck::CotepeLayout("E09", 79, 2), "field 9", 2), 71);
  // The plain 191 characters and the first text of 560 end at 751, so the second text starts at
  // 752. In version 2 the third starts after 197 + 560 + 84 = 841.
  EXPECT_EQ(Column(*regcheck::CotepeLayout("E14", 835, 1), "extended text 2", 1), 752);
  EXPECT_EQ(Column(*regcheck::CotepeLayout("E14", 885, 2), "extended text 3", 2), 842);
  EXPECT_EQ(Column(*regcheck::CotepeLayout("E14", 835, 1), "extended text 3", 1), 0);
}

TEST(RegcheckLayouts, ColumnsOfThePafAndSintegraFields) {
  struct {
    // A position in the layout table, not a register number: PAF 0 is R01 and 6 is R07; Sintegra 0
    // is record 10, 2 is 60M, 6 is 60R and 8 is record 90. A layout inserted in a table shifts the
    // positions after it.
    size_t nRegister;
    const char* pszField;
    int iColumn;
  } paf[] = {{0, "PAF MD5", 259},     {0, "first date", 291},  {0, "requirements version", 307},
             {1, "ISSQN discount", 101}, {2, "value", 60},     {3, "buyer document", 178},
             {4, "rounding", 265},    {4, "production", 266},  {5, "denomination", 69},
             {6, "reversed value", 94}};
  for (const auto& c : paf) {
    EXPECT_EQ(Column(regcheck::PafLayouts()[c.nRegister], c.pszField, 1), c.iColumn) << c.pszField;
  }
  struct {
    size_t nRegister;
    const char* pszField;
    int iColumn;
  } sintegra[] = {{0, "codes", 124}, {2, "grand total", 74}, {6, "tax code", 69}, {8, "count 99", 53},
                  {8, "count of 90", 126}};
  for (const auto& c : sintegra) {
    EXPECT_EQ(Column(regcheck::SintegraLayouts()[c.nRegister], c.pszField, 1), c.iColumn) << c.pszField;
  }
}

}  // namespace
}  // namespace norvane::test
