// The generation 4 coupon's item pieces: the item text with its tax byte, unit, code forms and
// line form, the tax texts each output takes, the item templates and the item total.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "mfd/mfd4_parser.h"
#include "mfd/mfd_cursor.h"
#include "mfd/mfd_formats.h"
#include "mfd/mfd_item_tax.h"
#include "platform/env.h"
#include "support/fake_env.h"
#include "support/fake_fs.h"
#include "support/mfd4_dump_builder.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Bytes = std::string;

bool bDecode(const Bytes& bytes, stMfd4ItemText& text, size_t* pnUsed = nullptr) {
  return bDecodeMfd4ItemText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), text, pnUsed);
}

TEST(Mfd4ItemTextTest, FixedTaxBytes) {
  struct stCase {
    uint8_t b;
    const char* szSymbol;
  };
  // Without the letter of its top three bits a fixed byte names no tax: no symbol at all.
  for (stCase c : {stCase{0xA0, "F1"}, stCase{0xC3, "IS2"}, stCase{0xE4, "N3"}, stCase{0xA1, "FS1"},
                   stCase{0xE6, "N2"}, stCase{0x05, ""}, stCase{0x80, ""}, stCase{0x00, ""}}) {
    char sz[16] = {};
    FixedTaxSymbol(c.b, sz);
    EXPECT_STREQ(sz, c.szSymbol) << int(c.b);
  }
}

TEST(Mfd4ItemTextTest, CodeFormsUnitsAndLineForms) {
  struct stCase {
    const char* szName;
    Bytes bytes;
    const char* szCode;
    const char* szUnit;
    const char* szDescription;
    int iLineForm;
  };
  const stCase cases[] = {
      {"packed with a one-digit byte", Bytes("\x09\xA0\xED\x1C\xFA\x1B") + "\xC4" "ESC" + '\0', "125", "", "DESC", 1},
      {"789 and packed digits", Bytes("\x01\xA0\xED\xCB\xA9\x87\x6F\x1B") + "X" + '\0', "7891234567890", "", "X", 2},
      {"text with a unit", Bytes("\x91\xA0 KGABC\x1B") + "D" + '\0', "ABC", "KG", "D", 2},
      {"text filling its room", Bytes("\x11\xA0" "ABCDEFGHIJKLMN\x1B") + "D" + '\0', "ABCDEFGHIJKLMN", "", "D", 2},
      // A rate letter with a two-byte tax part: the number after it is not used.
      {"rate letter and its number", Bytes("\x13" "a\x05\x06" "C\x1B") + "D" + '\0', "C", "", "D", 2},
      {"packed digits filling 14", Bytes("\x09\xA0") + Bytes(7, '\x66') + "\x1B" + "D" + '\0', "99999999999999", "", "D", 2},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    stMfd4ItemText text;
    size_t nUsed = 0;
    ASSERT_TRUE(bDecode(c.bytes + "after", text, &nUsed));
    EXPECT_EQ(nUsed, c.bytes.size());
    EXPECT_STREQ(text.szCode, c.szCode);
    EXPECT_STREQ(text.szUnit, c.szUnit);
    EXPECT_STREQ(text.szDescription, c.szDescription);
    EXPECT_EQ(text.iLineForm, c.iLineForm);
  }
}

TEST(Mfd4ItemTextTest, UnreadableTextsEndInsideTheirBytes) {
  const Bytes cases[] = {
      Bytes("\x10\xA0" "C\x1B" "D") + '\0',  // tax length 0
      Bytes("\x01"),                          // no tax byte
      Bytes("\x14\xA0\x01"),                  // the tax part's number cut
      Bytes("\x91\xA0 K"),                    // the unit cut
      Bytes("\x11\xA0" "CODE"),               // a text code without its end
      Bytes("\x09\xA0\xED\x1C"),              // a one-digit byte without its digit
      Bytes("\x01\xA0\xED\x1B"),              // the byte after the 789 digits ... then no description
      Bytes("\x11\xA0" "C\x1B" "DESCRIPTION"),  // a description without its terminator
      Bytes(),
  };
  for (const Bytes& bytes : cases) {
    stMfd4ItemText text;
    EXPECT_FALSE(bDecode(bytes, text)) << bytes.size();
  }
  stMfd4ItemText text;
  EXPECT_FALSE(bDecodeMfd4ItemText(nullptr, 10, text, nullptr));
  // Fields outside their domains: the bytes are there, but no printer writes them.
  const Bytes kOutside[] = {
      Bytes("\x01\x80" "C\x1B" "D") + '\0',                        // a fixed byte without its letter
      Bytes("\x01\xA6" "C\x1B" "D") + '\0',                        // numbers 2 and 3 at once
      Bytes("\x01\xA8" "C\x1B" "D") + '\0',                        // an unused bit of a fixed byte
      Bytes("\x12\x00\x01" "C\x1B" "D") + '\0',                   // a rate letter 0x00
      Bytes("\x12\xFF\x01" "C\x1B" "D") + '\0',                   // FF as a rate letter
      Bytes("\x91\xA0U\x01N" "C\x1B" "D") + '\0',                 // a unit byte below a blank
      Bytes("\x09\xA0\x5F\x1B" "D") + '\0',                      // a packed digit above 9
      Bytes("\x01\xA0\xE5\x1B\x1B" "D") + '\0',                 // the same after "789"
      Bytes("\x11\xA0" "ABCDEFGHIJKLMNO\x1B" "D") + '\0',          // a text code of 15
      Bytes("\x09\xA0") + Bytes(13, '\x66') + "\x1B" + "D" + '\0',  // packed digits past 14
  };
  for (const Bytes& bytes : kOutside) {
    bool bCut = true;
    EXPECT_FALSE(bDecodeMfd4ItemText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), text, nullptr, &bCut))
        << bytes.size();
    EXPECT_FALSE(bCut);
  }
  // A description longer than its room is cut with its terminator; the bytes are all used.
  const Bytes longText = Bytes("\x11\xA0" "C\x1B") + Bytes(300, 'Z') + '\0';
  size_t nUsed = 0;
  ASSERT_TRUE(bDecode(longText, text, &nUsed));
  EXPECT_EQ(nUsed, longText.size());
  EXPECT_EQ(std::string(text.szDescription), std::string(232, 'Z'));
}

class Mfd4ItemTaxTest : public ::testing::Test {
 protected:
  Mfd4ItemTaxTest() : m_pParser(std::make_unique<CMfdParser4>(&m_fanOut)) {
    SetRate(0, "Ta", 1800);
    SetRate(1, "SB", 500);
    SetRate(2, "Tc", 1200);
    m_pParser->NameFixedRates(false);
  }
  void SetRate(int r, const char* szSymbol, int iRate) {
    stMfd4TaxRate& rate = m_pParser->AccountBlock().aTax[r];
    std::snprintf(rate.szSymbol, sizeof rate.szSymbol, "%s", szSymbol);
    rate.iRate = iRate;
  }

  IMfdFanOut m_fanOut;
  std::unique_ptr<CMfdParser4> m_pParser;
};

TEST_F(Mfd4ItemTaxTest, TaxTextsOfEachOutput) {
  SetRate(3, "Td", 12345);  // damaged: past the codes' four digits
  struct stCase {
    int iTaxLength;
    uint8_t bTaxByte;
    const char *szSymbol, *szMirror, *szXml, *szCotepe, *szSintegra, *szSped;
  };
  for (stCase c : {stCase{2, 'a', "Ta", "T18,00%", "T18,00", "01T1800", "1800", "01T1800"},
                   stCase{2, 'c', "Tc", "T12,00%", "T12,00", "03T1200", "1200", "03T1200"},
                   stCase{2, 'B', "SB", "S5,00%", "S05,00", "02S0500", "ISS", "ISS"},
                   // One rate in every text: the one the tax is worked out from.
                   stCase{2, 'd', "Td", "T99,99%", "T99,99", "04T9999", "9999", "04T9999"},
                   stCase{1, 0xA0, "F1", "F1", "F1", "F1", "F", "F1"},
                   stCase{1, 0xC3, "IS2", "IS2", "IS2", "IS2", "ISS", "ISS"},
                   // A letter no entry of the table carries names no tax: no text at all, as
                   // for a fixed byte without its letter.
                   stCase{2, 'z', "Tz", "", "", "", "", ""},
                   stCase{1, 0x03, "", "", "", "", "", ""}}) {
    stMfd4ItemText text{};
    text.iTaxLength = c.iTaxLength;
    text.bTaxByte = c.bTaxByte;
    char szSymbol[16] = {}, szMirror[16];
    stMfdItemTax tax;
    m_pParser->ItemTax(text, szSymbol, tax, szMirror);
    char szXml[kMfdItemTaxText], szCotepe[kMfdItemTaxText], szSintegra[kMfdItemTaxText], szSped[kMfdItemTaxText];
    int32_t iSpedRate = -1;
    MfdLegendTaxText(tax, szXml);
    MfdCotepeTaxText(tax, szCotepe);
    MfdSintegraTaxText(tax, szSintegra);
    MfdSpedTaxText(tax, szSped, iSpedRate);
    EXPECT_STREQ(szSymbol, c.szSymbol);
    EXPECT_STREQ(szMirror, c.szMirror) << c.szSymbol;
    EXPECT_STREQ(szXml, c.szXml) << c.szSymbol;
    EXPECT_STREQ(szCotepe, c.szCotepe) << c.szSymbol;
    EXPECT_STREQ(szSintegra, c.szSintegra) << c.szSymbol;
    EXPECT_STREQ(szSped, c.szSped) << c.szSymbol;
    EXPECT_EQ(iSpedRate, c.szSintegra[0] >= '0' && c.szSintegra[0] <= '9' ? std::atoi(c.szSintegra) : 0) << c.szSymbol;
    EXPECT_EQ(llMfdItemIcms(tax, 1000), c.szSintegra[0] >= '0' && c.szSintegra[0] <= '9' ? std::atoi(c.szSintegra) / 10 : 0)
        << c.szSymbol;
  }
}

// Before any rate table is known (a dump that starts after its configuration) a rate letter
// names no tax either: no file may state a rate the dump never gave.
TEST(Mfd4ItemTaxNoTableTest, ARateLetterBeforeAnyTableIsNoTax) {
  IMfdFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  for (uint8_t bLetter : {uint8_t{'a'}, uint8_t{'B'}}) {
    stMfd4ItemText text{};
    text.iTaxLength = 2;
    text.bTaxByte = bLetter;
    char szSymbol[16] = {}, szMirror[16];
    stMfdItemTax tax;
    parser.ItemTax(text, szSymbol, tax, szMirror);
    EXPECT_FALSE(bMfdTaxKnown(tax)) << szSymbol;
    EXPECT_STREQ(szMirror, "") << szSymbol;
  }
}

TEST(Mfd4ItemTemplateTest, PriceAndQuantityWidths) {
  struct stCase {
    int iTemplate, iPriceBytes, iQuantityBytes;
    int64_t llImplied;
  };
  // One unit at 3 default decimals is 1,000; template 654 implies 20 units.
  for (stCase c : {stCase{575, 1, 0, 1000}, stCase{578, 4, 0, 1000}, stCase{654, 4, 0, 20000},
                   stCase{671, 2, 0, 1000}, stCase{751, 2, 1, 0}, stCase{766, 5, 4, 0}, stCase{655, 1, 1, 0}}) {
    int iPrice = 0, iQuantity = 0;
    int64_t llImplied = -1;
    MapItemTemplate(c.iTemplate, iPrice, iQuantity, llImplied, 1000);
    EXPECT_EQ(iPrice, c.iPriceBytes) << c.iTemplate;
    EXPECT_EQ(iQuantity, c.iQuantityBytes) << c.iTemplate;
    EXPECT_EQ(llImplied, c.llImplied) << c.iTemplate;
  }
}

TEST(Mfd4ItemTotalTest, RoundingTruncationAndWideProducts) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  IMfdFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  struct stCase {
    int64_t q, u;
    int dq, dp;
    int64_t llRounded, llTruncated;
  };
  constexpr int64_t kPrice5 = 0xFFFFFFFFFF, kQuantity4 = 0xFFFFFFFF;
  for (stCase c : {stCase{1500, 333, 3, 2, 500, 499}, stCase{2500, 333, 3, 2, 832, 832},
                   stCase{1000, 3336, 3, 3, 334, 333}, stCase{150, 333, 2, 2, 500, 499},
                   stCase{1, 1, 3, 3, 0, 0},
                   // A five-byte price by a four-byte quantity, exact in 128 bits.
                   stCase{kQuantity4, kPrice5, 3, 3, 472236648176583862, 472236648176583861}}) {
    EXPECT_EQ(parser.llItemTotal(c.q, c.u, c.dq, c.dp, true), c.llRounded) << c.q << "x" << c.u;
    EXPECT_EQ(parser.llItemTotal(c.q, c.u, c.dq, c.dp, false), c.llTruncated) << c.q << "x" << c.u;
  }
  EXPECT_EQ(ReadFileBytes(env.Host(log.DayFilePath())).find("64-bit"), std::string::npos);
  // At 2 and 2 decimals the same product passes 64 bits: held, and logged once.
  EXPECT_EQ(parser.llItemTotal(kQuantity4, kPrice5, 2, 2, false), INT64_MAX);
  EXPECT_EQ(parser.llItemTotal(kQuantity4, kPrice5, 2, 2, true), INT64_MAX);
  SetLibraryLog(nullptr, nullptr);
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  const size_t nAt = sLog.find("passou da faixa de 64 bits");
  ASSERT_NE(nAt, std::string::npos);
  EXPECT_EQ(sLog.find("passou da faixa de 64 bits", nAt + 1), std::string::npos);
}

// ---- Reading an item and its repeat from the stream ----

Bytes Le(uint64_t qw, int iBytes) {
  Bytes out;
  for (int i = 0; i < iBytes; ++i) out += static_cast<char>((qw >> (8 * i)) & 0xFF);
  return out;
}
const Bytes kInline = Le(0xFFFF, 2);
const Bytes kText = Bytes("\x12" "a\x00" "ABC\x1B" "\xD0" "ECO", 11) + '\0';  // "Ta", code ABC, line form 1
const Bytes kEnd = Le(9999, 2);
Bytes Decimals(uint8_t b) { return Le(1947, 2) + static_cast<char>(b); }

class Mfd4ItemReadTest : public Mfd4ItemTaxTest {
 protected:
  // The template and its body, then a template of no item: the reader must stop just before it.
  int iRead(int iTemplate, const Bytes& body, int iNextItem = 1) {
    m_fs.Write("/fake/mfd.bin", Le(static_cast<uint64_t>(iTemplate), 2) + body + kEnd);
    m_pFile = m_fs.OpenFile("/fake/mfd.bin", kOpenRead);
    m_pCursor = std::make_unique<CMfdCursor>(*m_pFile);
    EXPECT_EQ(m_pCursor->iNextTemplate(), iTemplate);
    m_call.iNextItem = iNextItem;
    return m_pParser->iReadItem(*m_pCursor, iTemplate, m_call);
  }
  void Defaults(int iQuantityDecimals, int iPriceDecimals, int bRounding) {
    stMfd4User& user = m_pParser->UserBlock();
    user.iQtyDecimals = iQuantityDecimals;
    user.iPriceDecimals = iPriceDecimals;
    user.bRounding = bRounding;
  }
  const stMfd4CouponItem& Item(int n) { return m_pParser->ItemTable()[n]; }

  CFakeFs m_fs;
  std::unique_ptr<CRawFile> m_pFile;
  std::unique_ptr<CMfdCursor> m_pCursor;
  stMfd4ItemCall m_call;
};

TEST_F(Mfd4ItemReadTest, ItemTemplatesAndDecimals) {
  struct stCase {
    const char* szName;
    int iDefaultQd;
    int iTemplate;
    Bytes body;
    int64_t llQuantity, llPrice;
    int iQd, iPd;
    bool bRounding;
    int64_t llTotal;
  };
  constexpr uint64_t kPrice5 = 0xFFFFFFFFFF, kQuantity4 = 0xFFFFFFFF;
  const stCase cases[] = {
      {"575, one unit at 3 decimals", 3, 575, kInline + kText + Le(250, 1), 1000, 250, 3, 2, false, 250},
      {"575, 1947 makes 2 decimals", 3, 575, kInline + kText + Le(250, 1) + Decimals(0x00), 100, 250, 2, 2, false, 250},
      {"575 at 2, 1947 makes 3", 2, 575, kInline + kText + Le(250, 1) + Decimals(0x01), 100, 250, 3, 2, false, 25},
      {"654, twenty units", 3, 654, kInline + kText + Le(1, 4), 20000, 1, 3, 2, false, 20},
      {"671, two-byte price", 3, 671, kInline + kText + Le(0x1234, 2), 1000, 0x1234, 3, 2, false, 0x1234},
      {"751, one-byte quantity", 3, 751, kInline + kText + Le(333, 2) + Le(3, 1), 3, 333, 3, 2, false, 0},
      {"755, rounding by 1947", 3, 755, kInline + kText + Le(333, 2) + Le(1500, 2) + Decimals(0x05), 1500, 333, 3, 2,
       true, 500},
      {"766, five-byte price, four-byte quantity", 3, 766,
       kInline + kText + Le(kPrice5, 5) + Le(kQuantity4, 4) + Decimals(0x03), static_cast<int64_t>(kQuantity4),
       static_cast<int64_t>(kPrice5), 3, 3, false, 472236648176583861},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    Defaults(c.iDefaultQd, 2, 0);
    ASSERT_EQ(iRead(c.iTemplate, c.body), 0);
    EXPECT_EQ(m_pCursor->iNextTemplate(), 9999);
    const stMfd4CouponItem& item = Item(1);
    EXPECT_EQ(item.llQuantity, c.llQuantity);
    EXPECT_EQ(item.llUnitPrice, c.llPrice);
    EXPECT_EQ(m_call.iQuantityDecimals, c.iQd);
    EXPECT_EQ(m_call.iPriceDecimals, c.iPd);
    EXPECT_EQ(m_call.bRounding, c.bRounding);
    EXPECT_EQ(item.llTotal, c.llTotal);
    EXPECT_STREQ(item.szCode, "ABC");
    EXPECT_STREQ(item.szTaxSymbol, "Ta");
    EXPECT_STREQ(item.szDescription, "PECO");
    EXPECT_EQ(m_call.iLineForm, 1);
    EXPECT_STREQ(m_call.szMirrorTax, "T18,00%");
    EXPECT_STREQ(m_call.szXmlTax, "T18,00");
    EXPECT_STREQ(m_call.szCotepeCode, "01T1800");
  }
}

// A key the list holds gives the item its texts. A key the list lacks, in a dump that carries no
// text tables, names texts the dump lost: the item is refused, its slot untouched (a dump whose
// tables lack the key: Mfd4CupomFrameTest).
TEST_F(Mfd4ItemReadTest, TextsByKeyAndKeysOfADumpWithoutTables) {
  Defaults(2, 2, 0);
  m_pParser->TextList().bAddLong(7, "\x91\xA0 KGXYZ\x1B" "DESC");
  ASSERT_EQ(iRead(575, Le(7, 2) + Le(150, 1)), 0);
  EXPECT_EQ(m_pCursor->iNextTemplate(), 9999);  // a keyed text takes no bytes of the stream
  EXPECT_STREQ(Item(1).szCode, "XYZ");
  EXPECT_STREQ(Item(1).szUnit, "KG");
  EXPECT_STREQ(Item(1).szTaxSymbol, "F1");
  EXPECT_STREQ(m_call.szMirrorTax, "F1");
  EXPECT_EQ(Item(1).llTotal, 150);
  EXPECT_EQ(iRead(575, Le(8, 2) + Le(250, 1)), 1);
  EXPECT_STREQ(Item(1).szCode, "XYZ");
  EXPECT_EQ(Item(1).llTotal, 150);
}

TEST_F(Mfd4ItemReadTest, HostileItemsEndTheCoupon) {
  Defaults(3, 2, 0);
  // A flags byte with a tax length of 0, inline and by key.
  EXPECT_EQ(iRead(575, kInline + Bytes("\x10\xA0" "C\x1B" "D", 5) + '\0' + Le(1, 1)), 1);
  m_pParser->TextList().bAddLong(9, "\x10\xA0" "C\x1B" "D");
  EXPECT_EQ(iRead(575, Le(9, 2) + Le(1, 1)), 1);
  // An inline text that never ends: the 255 bytes and the zeros past the file are all it reads.
  EXPECT_EQ(iRead(575, kInline + Bytes("\x11\xA0") + Bytes(400, 'C')), 1);
  // Item 999 is the last; a 1,000th ends the coupon with nothing written to its slot.
  EXPECT_EQ(iRead(575, kInline + kText + Le(1, 1), 999), 0);
  EXPECT_STREQ(Item(999).szCode, "ABC");
  EXPECT_EQ(iRead(575, kInline + kText + Le(1, 1), 1000), 1);
  EXPECT_STREQ(Item(1000).szCode, "");
}

TEST_F(Mfd4ItemReadTest, ARepeatTakesTheDefaultsUnlessA1947Follows) {
  Defaults(3, 2, 0);
  ASSERT_EQ(iRead(755, kInline + kText + Le(333, 2) + Le(1500, 2) + Decimals(0x05) + Le(1943, 2) + '\x01' +
                           Le(1944, 2) + '\x00' + Decimals(0x05) + Le(1945, 2) + '\x00'),
            0);
  EXPECT_EQ(Item(1).llTotal, 500);  // rounded by its 1947
  struct stRepeat {
    int64_t llTotal;
    bool bRounding;
  };
  // Without 1947 the defaults truncate; with one that asks for rounding, 1,500 x 3,33 rounds.
  for (stRepeat r : {stRepeat{499, false}, stRepeat{500, true}, stRepeat{499, false}}) {
    ++m_call.iNextItem;
    ASSERT_GE(m_pCursor->iNextTemplate(), 1943);
    ASSERT_EQ(m_pParser->iReadRepeat(*m_pCursor, m_call), 0);
    EXPECT_EQ(Item(m_call.iNextItem).llTotal, r.llTotal) << m_call.iNextItem;
    EXPECT_EQ(m_call.bRounding, r.bRounding);
    EXPECT_STREQ(Item(m_call.iNextItem).szCode, "ABC");
    EXPECT_EQ(Item(m_call.iNextItem).llQuantity, 1500);
  }
  EXPECT_EQ(m_pCursor->iNextTemplate(), 9999);
  // A repeat that would be item 1,000.
  m_call.iNextItem = 1000;
  EXPECT_EQ(m_pParser->iReadRepeat(*m_pCursor, m_call), 1);
}

// ---- The previous coupon's items to Sintegra and SPED ----

struct stSpedItem {
  std::string sProduct;
  int64_t llQuantity, llCancelledQuantity, llValue, llDiscount, llCancelledValue, llSurcharge;
  int32_t iRate;
  std::string sTotaliser;
  int32_t iCrz;
};

class CHandOffFanOut : public IMfdFanOut {
 public:
  void SinAddDocument(const stSinItemRecord& item) override { sin.push_back(item); }
  void SpedStoreDocument(int32_t, int32_t, int32_t iCrz, const char* szProduct, int64_t llQuantity,
                         int64_t llCancelledQuantity, const char*, int64_t llValue, int64_t llDiscount,
                         int64_t llCancelledValue, int64_t llSurcharge, int32_t iRate, const char*,
                         const char* szTotaliser) override {
    sped.push_back(stSpedItem{szProduct, llQuantity, llCancelledQuantity, llValue, llDiscount, llCancelledValue,
                              llSurcharge, iRate, szTotaliser, iCrz});
  }
  void SpedC460(int32_t, int32_t iCrz) override { aiC460.push_back(iCrz); }

  std::vector<stSinItemRecord> sin;
  std::vector<stSpedItem> sped;
  std::vector<int32_t> aiC460;
};

TEST(Mfd4ItemHandOffTest, EachItemToSintegraAndSpedUpToTheFirstWithoutACode) {
  CHandOffFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  auto setRate = [&](int r, const char* szSymbol, int iRate) {
    std::snprintf(parser.AccountBlock().aTax[r].szSymbol, 4, "%s", szSymbol);
    parser.AccountBlock().aTax[r].iRate = iRate;
  };
  setRate(0, "Ta", 1800);
  setRate(1, "SB", 500);
  setRate(2, "Tc", 1200);
  parser.NameFixedRates(false);
  parser.CounterBlock().ai[kTotalsCrzBC] = 5;
  int iNext = 1;
  auto add = [&](const char* szSymbol, int64_t llTotal, int64_t llQuantity, int iQd) -> stMfd4CouponItem& {
    stMfd4CouponItem& item = parser.ItemTable()[iNext];
    std::snprintf(item.szCode, sizeof item.szCode, "P%d", iNext++);
    std::snprintf(item.szTaxSymbol, sizeof item.szTaxSymbol, "%s", szSymbol);
    item.tax = parser.TaxOfSymbol(szSymbol);
    std::snprintf(item.szDescription, sizeof item.szDescription, "ITEM");
    item.llTotal = llTotal;
    item.llQuantity = llQuantity;
    item.iQuantityDecimals = iQd;
    return item;
  };
  stMfd4CouponItem& net = add("Ta", 1000, 1500, 3);
  net.bNetSet = 1;
  net.llNet = 900;
  net.llApportionedDiscount = 100;
  net.llDiscount = 50;
  add("SB", 500, 200, 2);
  add("Tc", 300, 1000, 3).bCancelled = 1;
  add("F1", 100, 1000, 3);
  add("IS2", 100, 1000, 3);
  add("Tz", 100, 1000, 3);  // no such rate: no tax
  // Cancelled after a subtotal adjustment gave it a net value: still no tax.
  stMfd4CouponItem& cancelledNet = add("Ta", 800, 1000, 3);
  cancelledNet.bCancelled = 1;
  cancelledNet.bNetSet = 1;
  cancelledNet.llNet = 700;
  ++iNext;                  // an item without a code ends the list
  add("Ta", 100, 1000, 3);
  parser.HandOffCouponItems(123);

  struct stExpect {
    const char* szSin;
    int64_t llIcms, llSinValue, llSinDiscount, llQuantity;
    int32_t iSpedRate;
    const char* szTotaliser;
    int64_t llSpedValue, llCancelledQuantity;
  };
  const stExpect expected[] = {
      {"1800", 162, 900, 150, 1500, 1800, "01T1800", 900, 0},
      {"ISS", 0, 500, 0, 2000, 0, "ISS", 500, 0},
      {"CANC", 0, 300, 0, 1000, 1200, "03T1200", 0, 1000},
      {"F", 0, 100, 0, 1000, 0, "F1", 100, 0},
      {"ISS", 0, 100, 0, 1000, 0, "ISS", 100, 0},
      {"", 0, 100, 0, 1000, 0, "", 100, 0},
      {"CANC", 0, 700, 0, 1000, 1800, "01T1800", 0, 1000},
  };
  ASSERT_EQ(fanOut.sin.size(), std::size(expected));
  ASSERT_EQ(fanOut.sped.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const stExpect& e = expected[i];
    const stSinItemRecord& sin = fanOut.sin[i];
    const stSpedItem& sped = fanOut.sped[i];
    SCOPED_TRACE(sin.szProductCode);
    EXPECT_EQ(sin.iCoo, 123);
    EXPECT_EQ(sin.iCrz, 4);
    EXPECT_EQ(sin.iSequence, static_cast<int32_t>(i + 1));
    EXPECT_STREQ(sin.szTaxCode, e.szSin);
    EXPECT_EQ(sin.llIcms, e.llIcms);
    EXPECT_EQ(sin.llValue, e.llSinValue);
    EXPECT_EQ(sin.llDiscount, e.llSinDiscount);
    EXPECT_EQ(sin.llQuantity, e.llQuantity);
    EXPECT_STREQ(sin.szDescription, "ITEM");
    EXPECT_EQ(sped.iCrz, 5);
    EXPECT_EQ(sped.iRate, e.iSpedRate);
    EXPECT_EQ(sped.sTotaliser, e.szTotaliser);
    EXPECT_EQ(sped.llValue, e.llSpedValue);
    EXPECT_EQ(sped.llQuantity, e.llQuantity);
    EXPECT_EQ(sped.llCancelledQuantity, e.llCancelledQuantity);
  }
  EXPECT_EQ(fanOut.sped[0].llDiscount, 50);  // SPED takes the item's own discount alone
  EXPECT_EQ(fanOut.aiC460, std::vector<int32_t>{5});

  // A coupon without items still sends its C460.
  parser.ItemTable()[1].szCode[0] = '\0';
  parser.HandOffCouponItems(124);
  EXPECT_EQ(fanOut.sin.size(), std::size(expected));
  EXPECT_EQ(fanOut.aiC460, (std::vector<int32_t>{5, 5}));
}

// An item whose fixed tax byte names no tax reaches Sintegra and SPED with the blank code and
// no rate (never a rate read from a bare digit), and the log names it.
TEST(Mfd4ItemHandOffTest, AnItemWithoutATaxSymbolHasNoRate) {
  CFakeEnv env;
  CScopedEnv scope(&env);
  MakeFolders(env.Host("\\dumps"));
  MakeFolders(env.Host("\\log\\"));
  CLogFile log;
  ASSERT_TRUE(log.bOpen("\\log\\"));
  const uint8_t bMode = 1;
  SetLibraryLog(&log, &bMode);
  CMfd4DumpBuilder b;
  b.Header('4').EcfIdentification({8767, 100}).UserIdentification({8767, 110});
  // A rate letter no entry of the table carries (a fixed byte without its letter is refused).
  stMfd4Item item = Mfd4Sold("4242", 1000, 250, 'z');
  b.BeginCupom({8767, 30000}).Item(item).Payment(1, 250).EndCupom({8767, 30100});
  b.BeginCupom({8767, 30200}).Item(Mfd4Sold("1", 1000, 100)).Payment(1, 100).EndCupom({8767, 30300}).EndKO();
  WriteFileBytes(env.Host("\\dumps\\mfd.bin"), b.Data());
  CHandOffFanOut fanOut;
  CMfdParser4 parser(&fanOut);
  EXPECT_EQ(parser.ParseFile("\\dumps\\mfd.bin", 1).eResult, eMfdRunResult::kCompleted);
  SetLibraryLog(nullptr, nullptr);
  ASSERT_FALSE(fanOut.sin.empty());
  ASSERT_FALSE(fanOut.sped.empty());
  EXPECT_STREQ(fanOut.sin[0].szProductCode, "4242");
  EXPECT_STREQ(fanOut.sin[0].szTaxCode, "");
  EXPECT_EQ(fanOut.sped[0].iRate, 0);
  EXPECT_EQ(fanOut.sped[0].sTotaliser, "");
  const std::string sLog = ReadFileBytes(env.Host(log.DayFilePath()));
  EXPECT_NE(sLog.find("item 1 sem al\xEDquota conhecida"), std::string::npos) << sLog;
}

}  // namespace
}  // namespace norvane::test
