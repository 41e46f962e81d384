// The newer command set's rows of the export table held against the family as it is defined
// (qrt_family_members.h): every member under its names, with text parameters and its outputs
// last, the lines that log its first and last arguments, and the operation with what it
// receives.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "exports/export_arguments.h"
#include "exports/export_table_rows.h"
#include "exports/qrt_family_members.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Rebuilds, from each member's definition, the text that its row of the export table should hold,
// and compares it with the row column by column. QrtRows picks the family's rows, the Expected
// functions write the argument line, result line and operation using the parameter names found in
// the row itself, and Column brings the table's text into the same form. Parameter names are thus
// taken from the table and not checked against the definition. Each test first asserts that both
// lists are equally long, since they are walked by one index.
constexpr size_t kShortNameMax = 32;

std::vector<const stTableRow*> QrtRows() {
  std::vector<const stTableRow*> rows;
  for (const stTableRow* pRow : FamilyRows()) {
    // Made a string first, because comparing two char pointers would compare addresses. The order
    // of FamilyRows is kept, which the pairing by index depends on.
    if (std::string(pRow->szFrame) == "QrtEcfFrame") rows.push_back(pRow);
  }
  return rows;
}

// A table column as the preprocessor wrote it, with adjacent string literals joined.
std::string Column(const char* szText) {
  // Turns "ab" "cd" into "abcd". The character before the closing quote is captured and put back,
  // and it may not be a backslash, so an escaped quote inside a literal is not mistaken for its
  // end.
  return std::regex_replace(std::string(szText), std::regex(R"re(([^\\])" ")re"), "$1");
}

std::string Joined(const std::vector<std::string>& items, const std::string& sSeparator) {
  std::string sText;
  for (size_t i = 0; i < items.size(); ++i) sText += (i ? sSeparator : "") + items[i];
  return sText;
}

// The argument line of a member as the table writes it.
std::string ExpectedArguments(const stQrtMember& member, const std::vector<std::string>& names) {
  // Decided by the logged count and not by iArgs: Obter_Binario_SB has one argument and still
  // expects NO_ARGS.
  if (member.iLoggedBefore == 0) return "NO_ARGS";
  std::vector<std::string> formats, values;
  for (int n = 1; n <= member.iLoggedBefore; ++n) {
    formats.push_back(R"(\"%s\")");
    values.push_back("T(" + names[n - 1] + ")");
  }
  // This one member's format has a comma before the closing brace, and the comparison is exact, so
  // the expected text must carry it too.
  const bool bExtraComma = member.Canonical() == "KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE";
  // For one logged parameter p this gives ARGS("HLI {\"%s\"}", T(p)).
  return R"(ARGS("HLI {)" + Joined(formats, ", ") + (bExtraComma ? "," : "") + R"(}", )" +
         Joined(values, ", ") + ")";
}

// The result line: the outputs read within their documented sizes.
std::string ExpectedResult(const stQrtMember& member, const std::vector<std::string>& names,
                           const std::string& sSizes) {
  std::string sFormat = R"(RESULT("HLO {\"%d\")";
  std::string sValues;
  const auto sizes = DocumentedSizes(sSizes);
  // With 10 arguments and 7 logged after, n runs from 4 to 10; with none logged after, it starts
  // past iArgs and only the "%d" of the result remains.
  for (int n = member.iArgs - member.iLoggedAfter + 1; n <= member.iArgs; ++n) {
    const std::string& sName = names[n - 1];
    sFormat += R"(, \"%s\")";
    if (member.bOutput(n)) {
      auto it = sizes.find(sName);
      // An output without a documented size gets "?", so the comparison fails and shows which
      // parameter lacks one.
      const std::string sSize = it != sizes.end() ? std::to_string(it->second.nBytes) : "?";
      sValues += ", T_WITHIN(" + sName + ", " + sSize + ")";
    } else {
      // Reached by the file name of the XML coupon download, an input logged after the result,
      // which is read without a size.
      sValues += ", T(" + sName + ")";
    }
  }
  return sFormat + R"(}")" + sValues + ")";
}

// The operation as the table calls it: n the argument, #n NUMBER, $n AMOUNT, "len n" LENGTH.
std::string ExpectedOperation(const stQrtMember& member, const std::vector<std::string>& names) {
  std::string sOperation = member.szOperation;
  const size_t nOpen = sOperation.find('(');
  std::vector<std::string> values;
  // The 2 takes off both parentheses; for "iQrtSairMIL()" that leaves an empty list and no values.
  std::string sList = sOperation.substr(nOpen + 1, sOperation.size() - nOpen - 2);
  // Separators are skipped because they match nothing, and so would any new kind of token, until
  // it is added here and in the branches below.
  std::regex piece(R"((len |#|\$)?(\d+)|null|0)");
  for (std::sregex_iterator it(sList.begin(), sList.end(), piece), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (m[0] == "null") {
      values.push_back("nullptr");
    } else if (m[0] == "0") {
      values.push_back("0");
    } else {
      const std::string& sName = names[std::stoul(m[2]) - 1];
      const std::string sKind = m[1];
      values.push_back(sKind == "#"      ? "NUMBER(" + sName + ")"
                       : sKind == "$"    ? "AMOUNT(" + sName + ")"
                       : sKind == "len " ? "LENGTH(" + sName + ")"
                                         : sName);
    }
  }
  // For a parameter p, "iQrtCancelarItem(#1, null)" becomes OP(app.iQrtCancelarItem(NUMBER(p),
  // nullptr)).
  return "OP(app." + sOperation.substr(0, nOpen) + "(" + Joined(values, ", ") + "))";
}

TEST(QrtFamilyTable, EveryMemberHasOneRowUnderItsNamesInTheFamilysOrder) {
  const std::vector<const stTableRow*> rows = QrtRows();
  ASSERT_EQ(rows.size(), QrtMembers().size());
  size_t nNames = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const stQrtMember& member = QrtMembers()[i];
    SCOPED_TRACE(member.szMember);
    // Compared as a list, so the order counts too: the full name, the two VQD names, then the
    // short name if there is one.
    std::vector<std::string> expected = {member.Canonical(),
                                         std::string("KORVA_VQD_") + member.szMember,
                                         std::string("_KORVA_VQD_") + member.szMember};
    const std::string sShort = member.szShort;
    if (!sShort.empty()) {
      expected.push_back(sShort);
      // rfind with position 0 can only match at the start, so this tests for the prefix.
      EXPECT_EQ(sShort.rfind("KORVAQRTECF", 0), 0u);
      EXPECT_LE(sShort.size(), kShortNameMax);
    }
    EXPECT_EQ(rows[i]->Names(), expected);
    EXPECT_EQ(rows[i]->szLogged, member.Canonical());
    nNames += rows[i]->Names().size();
  }
  // 91 members with three names each make 273, and the 84 that have a short name bring it to 357.
  EXPECT_EQ(nNames, 357u);
}

TEST(QrtFamilyTable, ParametersAreTextsWithTheOutputsWritable) {
  const std::vector<const stTableRow*> rows = QrtRows();
  ASSERT_EQ(rows.size(), QrtMembers().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const stQrtMember& member = QrtMembers()[i];
    SCOPED_TRACE(member.szMember);
    const std::vector<std::string> names = ParameterNames(rows[i]->szParams);
    // Handled before the names are counted, since "(void)" names no parameter.
    if (member.iArgs == 0) {
      EXPECT_STREQ(rows[i]->szParams, "(void)");
      continue;
    }
    // Stops the test on a mismatch, because the loop below indexes names up to iArgs.
    ASSERT_EQ(names.size(), static_cast<size_t>(member.iArgs));
    std::vector<std::string> expected;
    for (int n = 1; n <= member.iArgs; ++n) {
      expected.push_back((member.bOutput(n) ? "char* " : "const char* ") + names[n - 1]);
    }
    // Exact to the spacing: for Fiscal_Cancelar_Item with parameters p and q, "(const char* p,
    // char* q)".
    EXPECT_EQ(rows[i]->szParams, "(" + Joined(expected, ", ") + ")");
  }
}

TEST(QrtFamilyTable, LinesLogTheFirstArgumentsBeforeAndTheLastAfterTheResult) {
  const std::vector<const stTableRow*> rows = QrtRows();
  ASSERT_EQ(rows.size(), QrtMembers().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const stQrtMember& member = QrtMembers()[i];
    SCOPED_TRACE(member.szMember);
    const std::vector<std::string> names = ParameterNames(rows[i]->szParams);
    EXPECT_EQ(Column(rows[i]->szArguments), ExpectedArguments(member, names));
    // The sizes come from the row's own szSizes, so this holds the result line to the documented
    // sizes, not to figures kept in the test.
    EXPECT_EQ(Column(rows[i]->szResult), ExpectedResult(member, names, rows[i]->szSizes));
  }
}

TEST(QrtFamilyTable, EachMemberCallsItsOperationWithWhatItHandsOn) {
  const std::vector<const stTableRow*> rows = QrtRows();
  ASSERT_EQ(rows.size(), QrtMembers().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const stQrtMember& member = QrtMembers()[i];
    SCOPED_TRACE(member.szMember);
    // Only the table's side goes through Column; the expected text is built already joined.
    EXPECT_EQ(Column(rows[i]->szOperation),
              ExpectedOperation(member, ParameterNames(rows[i]->szParams)));
  }
}

}  // namespace
}  // namespace norvane::test
