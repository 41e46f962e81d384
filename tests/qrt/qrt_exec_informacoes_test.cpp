// The classic information queries over the QRT/ECF set, against the simulator in QRT/ECF mode:
// the request of each case byte for byte, and the classic record after the reply compared
// whole, byte for byte, with the places the classic record gives each field. The block cases
// run through the block fake.
#include "qrt/qrt_exec_informacoes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/library_log.h"
#include "frame/log_file.h"
#include "link/link_api.h"
#include "qrt_test_support.h"
#include "support/fake_env.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Records are filled with this byte before a call, so a place the call leaves alone still reads
// 0xAB. The expected images start from the same byte, which lets one comparison prove both what
// was written and what was not touched.
constexpr uint8_t kFill = 0xAB;
// Closes each field of a request. A text that goes out last without it arrives in the request's
// sUnterminated instead of its field list.
constexpr char kFs = '\x1C';

// The text a reply carries in field n unless a row says otherwise: a letter of its own (so
// that one-character places tell the fields apart) and the number.
std::string FieldText(int n) { return std::string(1, static_cast<char>('A' + n % 26)) + std::to_string(n); }

// The terminator becomes part of the string's length, so a comparison covers it too: Z("N") is two
// bytes, 'N' and 0.
std::string Z(const std::string& s) { return s + '\0'; }

// "1A 00 01" as bytes.
std::string H(const char* szHex) {
  std::string sBytes;
  // Digits must come in pairs, with spaces only between pairs. The pointer moves two characters
  // per byte, so a lone last digit would carry it past the terminator.
  for (const char* p = szHex; *p != '\0';) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    sBytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    p += 2;
  }
  return sBytes;
}

// Each text followed by a separator.
std::string F(std::initializer_list<const char*> texts) {
  // An empty text still gives its separator: F({"4", "", ""}) is 34 1C 1C 1C.
  std::string s;
  for (const char* sz : texts) s += std::string(sz) + kFs;
  return s;
}

// The payload as the printer received it, escapes removed.
std::string Payload(const stSimRequest& request) {
  // The second byte of the request always comes back through bQrtOption, even when the command has
  // no option. In case 6 the bytes after 1A are "99", so the first '9' stands in the option's
  // place and the joined payload still matches the row.
  std::string s{static_cast<char>(request.bQrtCode), static_cast<char>(request.bQrtOption)};
  for (const std::string& field : request.qrtFields) s += field + kFs;
  return s + request.sUnterminated;
}

// ---- Where the record holds what ----

struct stPlace {
  // Counted from the start of the record, the three status words included, which is what offsetof
  // gives on the reply structures.
  size_t nOffset;
  // Exactly the bytes expected there. The rest of a longer place is not listed and must therefore
  // still hold kFill.
  std::string sBytes;
};
using Places = std::vector<stPlace>;

// Field n's text, terminated, at nOffset.
Places T(size_t nOffset, int iField) { return {{nOffset, Z(FieldText(iField))}}; }
// Fields n, n + 1, ... in consecutive places of nSize bytes.
Places TR(size_t nOffset, size_t nSize, int iField, int iCount) {
  Places places;
  // TR(at, 24, 6, 3) expects "G6" at +0, "H7" at +24 and "I8" at +48, each with its terminator.
  // The bytes between a terminator and the next slot stay kFill.
  for (int i = 0; i < iCount; ++i) places.push_back({nOffset + i * nSize, Z(FieldText(iField + i))});
  return places;
}
// The first characters of fields n, n + 1, ... in consecutive bytes.
Places CR(size_t nOffset, int iField, int iCount = 1) {
  Places places;
  // One byte per field and no terminator. Starting at field 10, nine fields give "KLMNOPQRS", so
  // two swapped fields show up at once.
  for (int i = 0; i < iCount; ++i) places.push_back({nOffset + i, FieldText(iField + i).substr(0, 1)});
  return places;
}
// For bytes that are not a field's default text. The caller adds Z() where a terminator is
// expected; a single-character flag is given without it.
Places B(size_t nOffset, const std::string& sBytes) { return {{nOffset, sBytes}}; }
Places I32(size_t nOffset, int32_t iValue) {
  // The integer is taken in the host's own byte order, as the record holds it in memory.
  return {{nOffset, std::string(reinterpret_cast<const char*>(&iValue), sizeof iValue)}};
}
Places All(std::initializer_list<Places> groups) {
  Places places;
  // Places are later laid over the image in this order, so where two of them overlap the later one
  // wins.
  for (const Places& group : groups) places.insert(places.end(), group.begin(), group.end());
  return places;
}

// Keeps the tables below readable. The result can be added to, as in AT(stTotalsReply, aszTotal) +
// 48 for the third slot of 24 bytes.
#define AT(T, m) offsetof(T, m)

// ---- Parameter records ----

struct stArgs {
  // The kind decides which parameter record stHeldParams::Ref fills: kText uses iSelector and
  // szText, kLetter uses cLetter and szText, and kNone passes no record, whatever the other
  // members hold.
  enum class eKind { kNone, kText, kLetter } eKind = eKind::kNone;
  int32_t iSelector = 0;
  const char* szText = nullptr;
  char cLetter = 0;
};
stArgs NoBlock() { return {}; }
// The default text is an empty string and not a null pointer. The two are different inputs: the
// cases that send the caller's text answer 14 when the pointer is null.
stArgs Block(int32_t iSelector, const char* szText = "") {
  return {stArgs::eKind::kText, iSelector, szText, 0};
}
stArgs Letter(char cLetter, const char* szText) {
  return {stArgs::eKind::kLetter, 0, szText, cLetter};
}

// Keeps the record an stArgs describes for the length of a call.
struct stHeldParams {
  // Both records live in this object because Ref hands out their addresses. The object has to
  // outlive the call that uses the reference, and a second Ref of the same kind overwrites the
  // values of the first.
  stTextParams text;
  stLetterTextParams letter;
  stParamRef Ref(const stArgs& args) {
    switch (args.eKind) {
      case stArgs::eKind::kNone:
        return stParamRef();
      case stArgs::eKind::kText:
        text.iSelector = args.iSelector;
        text.apszText[0] = args.szText;
        return stParamRef(&text);
      case stArgs::eKind::kLetter:
        letter.cLetter = args.cLetter;
        letter.pszText = args.szText;
        return stParamRef(&letter);
    }
    // Not reached for the three kinds above; it gives the function a result on every path.
    return stParamRef();
  }
};

// ---- Replies ----

// The head of the text-field answers: reply type 16 with detail 7 and fourth word 9 (return
// code 0x0907), state flags 160 (printer status 0x1001, fiscal status 0xC000).
constexpr stReply kMappedWords = {0x1001, 0xC000, 0x0907};
// The head of the answers whose fields 6 on are data: reply type 1 (0x0202), field 7 not
// decimal (no state flag).
constexpr stReply kRawWords = {0x0000, 0xC000, 0x0202};

struct stAnswer {
  // With nine fields and nothing else the reply ends at field 9, before the first text field,
  // which is field 10. The constructor lets the table rows write an answer as {13, true} or {10,
  // false, {{10, "S"}}}.
  stAnswer(int iFieldCount = 9, bool bRawFields = false, std::map<int, std::string> texts = {},
           std::optional<std::string> block = std::nullopt)
      : iFields(iFieldCount), bRaw(bRawFields), overrides(std::move(texts)), data(std::move(block)) {}
  // The number of the last field, not the number of data fields: {13, true} carries the eight data
  // fields 6 to 13, and {12} carries the texts 10 to 12.
  int iFields;
  bool bRaw;  // fields 6 on carry the data, as the classic numbers have them
  // Keyed by field number. An entry beyond iFields has no effect, since Reply stops at the last
  // field.
  std::map<int, std::string> overrides;
  std::optional<std::string> data;  // field 9 of a text-field answer
};

std::string Text(const stAnswer& answer, int n) {
  // Presence in the map decides, not the text, so an override may also be empty.
  auto it = answer.overrides.find(n);
  return it != answer.overrides.end() ? it->second : FieldText(n);
}

stSimQrtReply Reply(const stAnswer& answer) {
  stSimQrtReply reply;
  if (answer.bRaw) {
    std::string sZero(2, '\0');
    // Fields 1 to 5 are the head, two bytes each, so the loop's first push is field 6. The third
    // one needs its explicit length because it begins with a zero byte, where a plain literal
    // would end.
    std::vector<std::string> fields{sZero, sZero, std::string("\x00\x01", 2), sZero, sZero};
    for (int n = 6; n <= answer.iFields; ++n) fields.push_back(Text(answer, n));
    reply.rawFields = fields;
    // A raw answer leaves here, so its data member is not used; block data has to come with a
    // text-field answer.
    return reply;
  }
  reply.wReplyType = 16;
  reply.wDetail = 7;
  reply.wFourthWord = 9;
  reply.wStateFlags = 160;
  // An absent value and an empty string stay distinct here. DataBlock(std::nullopt) relies on this
  // to build a block without data.
  reply.data = answer.data;
  // The first element of texts is field 10. With iFields at 9 the loop does not run and the reply
  // has no text fields at all.
  for (int n = 10; n <= answer.iFields; ++n) reply.texts.push_back(Text(answer, n));
  return reply;
}

std::string WordBytes(const stReply& words) {
  // The words as they lie in memory, to be laid over the start of an image. On a little-endian
  // host kMappedWords starts 01 10, from 0x1001.
  return std::string(reinterpret_cast<const char*>(&words), sizeof words);
}

// The first byte where the record differs from the expected image, or "".
std::string FirstDifference(const uint8_t* pRecord, const std::string& sExpected) {
  // The expected string sets the length, so the record must hold at least that many bytes. What
  // lies beyond it is left to the guard check.
  for (size_t i = 0; i < sExpected.size(); ++i) {
    // The cast matters where char is signed: the fill byte would read as -85 and differ from the
    // record's 171 although the bits are the same.
    if (pRecord[i] != static_cast<uint8_t>(sExpected[i])) {
      char sz[96];
      std::snprintf(sz, sizeof sz, "offset %zu: 0x%02X, expected 0x%02X", i, pRecord[i],
                    static_cast<uint8_t>(sExpected[i]));
      return sz;
    }
  }
  return "";
}

// Adds the call under test to the simulator fixture. Each test sets the simulator's reply, calls
// Exec, then looks at the recorded requests and the record.
class QrtExecInformacoesTest : public CQrtCommandTest {
 protected:
  int Exec(int32_t iCase, const stParamRef& params, void* pRecord, size_t nSize) {
    // Without this, requests of earlier calls would still be listed, and neither the
    // single-request checks nor the checks for nothing sent would hold when one test makes several
    // calls.
    m_sim.ClearTrace();
    stReplyArea area{pRecord, nSize, false};
    return iQrtExecInformacoes(iCase, params, area);
  }
  int Exec(int32_t iCase, const stArgs& args, stGuardedRecord& record) {
    // The size passed is the record's nominal one, so any write behind it is the command's own
    // doing and shows in the guard.
    return Exec(iCase, m_held.Ref(args), record.Data(), record.nSize);
  }

  // A member, so that the parameter record built by Ref is still there while the command runs.
  // Each call through Ref reuses it.
  stHeldParams m_held;
};

// ---- The forty cases ----

struct stCaseRow {
  // Shown by SCOPED_TRACE when the row fails. Several cases have more than one row, so the number
  // alone would not tell which one it was.
  const char* szName;
  int32_t iCase;
  stArgs args;
  uint8_t bCode;  // the code byte the simulator answers by
  // The whole request from the code byte on, as Payload joins it. Rows build it from H for the
  // binary head and F for the separated fields.
  std::string sPayload;
  stAnswer answer;
  size_t nRecord;  // the classic record of the case
  // Only what the case stores after the three words. An empty list states that the record receives
  // the words and nothing more, as in cases 7 and 11.
  Places places;
  // Case 11 needs it because its words are data, sent as decimal texts: 4660 is 0x1234, 49152 is
  // 0xC000 and 2305 is 0x0901. The head's own values must not appear there.
  std::optional<stReply> words = std::nullopt;  // else from the answer's head
};

constexpr size_t TaxRow(int iRow, size_t nMember) {
  // The row stride is added by hand because iRow is a parameter. The rate of the second row lies
  // at rows + 1 * sizeof(stTaxRateRow) + the offset of szRate.
  return offsetof(stTaxRatesReply, rows) + iRow * sizeof(stTaxRateRow) + nMember;
}

// The selector often goes out as a byte one lower: in cases 4, 13 and 14 selector 2 sends 01 and
// selector 3 sends 02. Cases 7 and 30 send selector 1 as 01. In case 33 the letter T sends 00 and
// the other letter 01. A new row has to take its bytes from its own case and not from a neighbour.
const std::vector<stCaseRow>& CaseRows() {
  // Places do not always follow field order. Case 1 with fields 6 to 13 fills two rows of three
  // and only code and rate of the third. Case 15 puts fields 10 and 11 in slots 0 and 1, skips 12,
  // and puts 13 to 31 in slots 2 to 20. Case 24 skips field 25. Case 33 stores fields 31 to 34 as
  // two pairs of code and total. Case 5 splits "15122026103000V" into eight date and six time
  // characters and drops the V.
  static const std::vector<stCaseRow> rows = {
      {"1 partial last row", 1, NoBlock(), 0x1A, H("1A 00 00"), {13, true}, sizeof(stTaxRatesReply),
       All({T(TaxRow(0, AT(stTaxRateRow, szCode)), 6), T(TaxRow(0, AT(stTaxRateRow, szRate)), 7),
            T(TaxRow(0, AT(stTaxRateRow, szTotal)), 8), T(TaxRow(1, AT(stTaxRateRow, szCode)), 9),
            T(TaxRow(1, AT(stTaxRateRow, szRate)), 10), T(TaxRow(1, AT(stTaxRateRow, szTotal)), 11),
            T(TaxRow(2, AT(stTaxRateRow, szCode)), 12), T(TaxRow(2, AT(stTaxRateRow, szRate)), 13)})},
      {"2 user data", 2, NoBlock(), 0x1A, H("1A 00") + F({"99", "15"}), {21, false, {{21, "7"}}},
       sizeof(stUserDataReply),
       All({TR(AT(stUserDataReply, aszHeader), 64, 10, 5), T(AT(stUserDataReply, szCnpj), 15),
            T(AT(stUserDataReply, szIe), 16), T(AT(stUserDataReply, szIm), 17),
            T(AT(stUserDataReply, szEcfNumber), 18), T(AT(stUserDataReply, szStoreNumber), 19),
            T(AT(stUserDataReply, szData11), 20), B(AT(stUserDataReply, szUserNumber), Z("7"))})},
      {"3 day data and three flags", 3, NoBlock(), 0x1A, H("1A 00") + F({"99", "21"}),
       {22, false, {{20, "S"}, {21, "N"}, {22, "Sim"}}}, sizeof(stDayDataReply),
       All({T(AT(stDayDataReply, szOpeningDate), 10), T(AT(stDayDataReply, szOpeningTime), 11),
            T(AT(stDayDataReply, szData3), 12), TR(AT(stDayDataReply, aszData4to10), 8, 13, 7),
            B(AT(stDayDataReply, abFlag11to13), std::string("\x01\x00\x01", 3))})},
      {"4 selector 2", 4, Block(2), 0x1A, H("1A 00 01") + F({"99", "12"}), {17, true},
       sizeof(stFirmwareInfoReply),
       All({T(AT(stFirmwareInfoReply, szData1), 6), T(AT(stFirmwareInfoReply, szData2), 7),
            T(AT(stFirmwareInfoReply, szData3), 8), T(AT(stFirmwareInfoReply, szData4), 9),
            T(AT(stFirmwareInfoReply, szData5), 10), T(AT(stFirmwareInfoReply, szData6), 11),
            T(AT(stFirmwareInfoReply, szData7), 12),
            TR(AT(stFirmwareInfoReply, aszData8to10), 16, 13, 3),
            T(AT(stFirmwareInfoReply, szData11), 16), T(AT(stFirmwareInfoReply, szData12), 17)})},
      {"5 clock split into date and time", 5, NoBlock(), 0x1A, H("1A 00") + F({"9", "00"}),
       {10, false, {{10, "15122026103000V"}}}, sizeof(stClockReply),
       All({B(AT(stClockReply, szDate), Z("15122026")), B(AT(stClockReply, szTime), Z("103000"))})},
      {"6 selector 3 sends no option", 6, Block(3), 0x1A, "\x1A" + F({"99", "01"}), {18},
       sizeof(stPrinterDataReply),
       All({TR(AT(stPrinterDataReply, aszData1to5), 24, 10, 5), T(AT(stPrinterDataReply, szVersion), 15),
            T(AT(stPrinterDataReply, szData7), 16), T(AT(stPrinterDataReply, szData8), 17),
            T(AT(stPrinterDataReply, szData9), 18)})},
      {"7 classic command, words only", 7, Block(1, "Ana"), 0x05, H("05 50 1C 00 01 1C") + "Ana",
       {12}, sizeof(stReply), {}},
      {"8 the caller's text", 8, Block(0, "x1"), 0x1A, H("1A 00") + "x1", {10, true},
       sizeof(stTextReply), T(AT(stTextReply, szText), 6)},
      {"9 field 22 before field 21", 9, NoBlock(), 0x1A, H("1A 00") + F({"15", "00"}), {22},
       sizeof(stDecimalsReply),
       All({T(AT(stDecimalsReply, szQuantity), 22), T(AT(stDecimalsReply, szPrice), 21)})},
      {"10 without a block: no option", 10, NoBlock(), 0x1A, "\x1A" + F({"15", "11"}), {10},
       sizeof(stTextReply), T(AT(stTextReply, szText), 10)},
      {"11 words from fields 10 to 12, no head mapping", 11, NoBlock(), 0x1A,
       H("1A 00") + F({"16", "04"}), {12, false, {{10, "4660"}, {11, "49152"}, {12, "2305"}}},
       sizeof(stReply), {}, stReply{0x1234, 0xC000, 0x0901}},
      {"12", 12, Block(0), 0x1A, H("1A 00") + F({"10", "01"}), {11}, sizeof(stOperatingTimesReply),
       All({T(AT(stOperatingTimesReply, szData1), 10), T(AT(stOperatingTimesReply, szData2), 11)})},
      {"13 selector 3", 13, Block(3), 0x1A, H("1A 00 02"), {10, true}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 6)},
      {"14 selector 2: three fields", 14, Block(2, "5"), 0x1A, H("1A 00 01 1C") + "5", {10, true},
       sizeof(stTableEntryReply), TR(AT(stTableEntryReply, aszField), 24, 6, 3)},
      {"14 selector 3: two fields", 14, Block(3, "5"), 0x1A, H("1A 00 02 1C") + "5", {10, true},
       sizeof(stTableEntryReply), TR(AT(stTableEntryReply, aszField), 24, 6, 2)},
      {"14 another selector: four fields", 14, Block(1, "5"), 0x1A, H("1A 00 00 1C") + "5",
       {10, true}, sizeof(stTableEntryReply), TR(AT(stTableEntryReply, aszField), 24, 6, 4)},
      {"15 selector 2, field 12 skipped", 15, Block(2), 0x1A, H("1A 00") + F({"99", "07"}), {31},
       sizeof(stTotalsReply),
       All({TR(AT(stTotalsReply, aszTotal), 24, 10, 2), TR(AT(stTotalsReply, aszTotal) + 48, 24, 13, 19)})},
      {"16", 16, Block(0), 0x1A, H("1A 00") + F({"99", "08"}), {23}, sizeof(stCountersReply),
       TR(AT(stCountersReply, aszCounter), 8, 10, 14)},
      {"17", 17, Block(0), 0x1A, H("1A 00") + F({"99", "17"}), {10}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 10)},
      {"18", 18, Block(0), 0x1A, H("1A 00") + F({"99", "18"}), {10}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 10)},
      {"19", 19, Block(0), 0x1A, H("1A 00") + F({"99", "03"}), {10}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 10)},
      {"20 sixteen fields into eight places", 20, Block(0, "3"), 0x09, H("09 04 1C 00 1C") + "3",
       {16, true}, sizeof(stItemInfoReply),
       All({T(AT(stItemInfoReply, szData1), 6), T(AT(stItemInfoReply, szData2), 7),
            T(AT(stItemInfoReply, szData3), 8), T(AT(stItemInfoReply, szData4), 9),
            T(AT(stItemInfoReply, szData5), 10), T(AT(stItemInfoReply, szData6), 11),
            T(AT(stItemInfoReply, szData7), 12), T(AT(stItemInfoReply, szData8), 13)})},
      {"20 eleven fields: up to the last one", 20, Block(0, "3"), 0x09, H("09 04 1C 00 1C") + "3",
       {11, true}, sizeof(stItemInfoReply),
       All({T(AT(stItemInfoReply, szData1), 6), T(AT(stItemInfoReply, szData2), 7),
            T(AT(stItemInfoReply, szData3), 8), T(AT(stItemInfoReply, szData4), 9),
            T(AT(stItemInfoReply, szData5), 10), T(AT(stItemInfoReply, szData6), 11)})},
      {"21 first block", 21, Block(1, "0"), 0x66, H("66 00"),
       {10, false, {}, "<InformacoesSobreArquivo>v1"}, sizeof(stFirmwareBlockReply),
       All({B(AT(stFirmwareBlockReply, acData), Z("<InformacoesSobreArquivo>v1")),
            B(AT(stFirmwareBlockReply, szLength), Z("27"))})},
      {"22", 22, Block(0), 0x1A, H("1A 00") + F({"99", "10"}), {19}, sizeof(stStateFlagsReply),
       All({CR(AT(stStateFlagsReply, acData1to9), 10, 9), T(AT(stStateFlagsReply, szData10), 19)})},
      {"23", 23, Block(0), 0x1A, H("1A 00") + F({"99", "11"}), {25}, sizeof(stStateDataReply),
       All({TR(AT(stStateDataReply, aszData1to2), 4, 10, 2), CR(AT(stStateDataReply, acData3to9), 12, 7),
            TR(AT(stStateDataReply, aszData10to11), 4, 19, 2),
            CR(AT(stStateDataReply, acData12to15), 21, 4), T(AT(stStateDataReply, szData16), 25)})},
      {"24 printed lines, field 25 skipped", 24, Block(0), 0x1A, H("1A 00") + F({"99", "12"}), {27},
       sizeof(stStatisticsReply),
       All({TR(AT(stStatisticsReply, aszData1to8), 16, 10, 8), T(AT(stStatisticsReply, szData9), 18),
            TR(AT(stStatisticsReply, aszData10to15), 16, 19, 6), CR(AT(stStatisticsReply, cData17), 26),
            T(AT(stStatisticsReply, szData18), 27)})},
      {"25", 25, Block(0), 0x1A, H("1A 00") + F({"99", "05"}), {10}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 10)},
      {"26", 26, Block(0), 0x1A, H("1A 00") + F({"99", "09"}), {13}, sizeof(stLastDocumentReply),
       All({T(AT(stLastDocumentReply, szKind), 10), T(AT(stLastDocumentReply, szDate), 11),
            T(AT(stLastDocumentReply, szTime), 12), T(AT(stLastDocumentReply, szAmount), 13)})},
      {"27 with a block", 27, Block(0), 0x1A, H("1A 00") + F({"99", "20"}), {10, false, {{10, "S"}}},
       sizeof(stFlagReply), I32(AT(stFlagReply, iFlag), 1)},
      {"28 fifteen characters ending in V", 28, NoBlock(), 0x1A, H("1A 00") + F({"9", "00"}),
       {10, false, {{10, "15122026103000V"}}}, sizeof(stFlagReply), I32(AT(stFlagReply, iFlag), 1)},
      {"28 fourteen characters", 28, NoBlock(), 0x1A, H("1A 00") + F({"9", "00"}),
       {10, false, {{10, "1512202610300V"}}}, sizeof(stFlagReply), I32(AT(stFlagReply, iFlag), 0)},
      {"29 three characters of field 27", 29, NoBlock(), 0x1A, H("1A 00") + F({"99", "12"}),
       {27, false, {{27, "0123456"}}}, sizeof(stFirmwareBuildReply),
       B(AT(stFirmwareBuildReply, szBuild), Z("012"))},
      {"30 classic command, selector 1", 30, Block(1), 0x02, H("02 21 1C 00 01"),
       {10, true, {{7, "S"}}}, sizeof(stLogBlockReply),
       All({T(AT(stLogBlockReply, szBlock), 6), B(AT(stLogBlockReply, cMore), "S")})},
      {"31 field 6 as a number", 31, NoBlock(), 0x1A, H("1A 00") + F({"99", "01"}),
       {10, true, {{6, "123456"}}}, sizeof(stIntegerReply), I32(AT(stIntegerReply, iValue), 123456)},
      {"32", 32, Block(0), 0x1A, H("1A 00") + F({"99", "13"}), {12}, sizeof(stGrossSaleReply),
       All({T(AT(stGrossSaleReply, szData1), 10), T(AT(stGrossSaleReply, szData2), 11),
            T(AT(stGrossSaleReply, szData3), 12)})},
      {"33 letter T", 33, Letter('T', "0012"), 0x1A, H("1A 00 00 1C") + "0012", {34, true},
       sizeof(stDayTotalsReply),
       All({T(AT(stDayTotalsReply, szData1), 6), T(AT(stDayTotalsReply, szData2), 7),
            T(AT(stDayTotalsReply, szData3), 8), T(AT(stDayTotalsReply, szData4), 9),
            TR(AT(stDayTotalsReply, aszData5to22), 14, 10, 18), T(AT(stDayTotalsReply, szData23), 28),
            T(AT(stDayTotalsReply, szData24), 29), T(AT(stDayTotalsReply, szData25), 30),
            TR(AT(stDayTotalsReply, aszCode), 5, 31, 1), TR(AT(stDayTotalsReply, aszTotal), 14, 32, 1),
            TR(AT(stDayTotalsReply, aszCode) + 5, 5, 33, 1),
            TR(AT(stDayTotalsReply, aszTotal) + 14, 14, 34, 1)})},
      {"33 another letter", 33, Letter('s', "0012"), 0x1A, H("1A 00 01 1C") + "0012", {7, true},
       sizeof(stDayTotalsReply),
       All({T(AT(stDayTotalsReply, szData1), 6), T(AT(stDayTotalsReply, szData2), 7)})},
      {"34 first block", 34, Block(1, "0"), 0x68, H("68 00") + F({"4", "", ""}),
       {10, false, {}, "ABC"}, sizeof(stMemoryBlockReply),
       All({B(AT(stMemoryBlockReply, acData), Z("ABC")), B(AT(stMemoryBlockReply, szData3), Z("0")),
            B(AT(stMemoryBlockReply, cData2), "N"), I32(AT(stMemoryBlockReply, iByteCount), 3)})},
      {"35", 35, NoBlock(), 0x1A, H("1A 00") + F({"20", "03"}), {10}, sizeof(stDsKeyReply),
       T(AT(stDsKeyReply, acBlock), 10)},
      {"36 with a block", 36, Block(0), 0x1A, H("1A 00") + F({"99", "16"}), {10}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 10)},
      {"37 the log's length", 37, Block(0), 0x1A, H("1A 00") + F({"99", "14"}),
       {10, false, {{10, "ABCDE"}}}, sizeof(stCommandLogReply),
       All({B(AT(stCommandLogReply, szLog), Z("ABCDE")), B(AT(stCommandLogReply, szLength), Z("005"))})},
      {"38", 38, Block(0, "1"), 0x1A, H("1A 00") + "1", {10, true}, sizeof(stTextReply),
       T(AT(stTextReply, szText), 6)},
      {"39", 39, Block(0), 0x1A, H("1A 00") + F({"99", "01"}), {10, true, {{6, "S"}, {7, "N"}}},
       sizeof(stRoundingReply),
       All({B(AT(stRoundingReply, szData1), Z("S")), B(AT(stRoundingReply, szData2), Z("N"))})},
      {"40 stores 0", 40, NoBlock(), 0x1A, H("1A 00") + F({"99", "00"}), {10, false, {{10, "S"}}},
       sizeof(stFlagReply), I32(AT(stFlagReply, iFlag), 0)},
  };
  // Built once, on the first call. The reference stays valid for the rest of the run.
  return rows;
}

TEST_F(QrtExecInformacoesTest, EachCaseSendsItsRequestAndFillsTheClassicPlaces) {
  // Index 0 is unused, so the case number can serve as the index directly.
  std::vector<bool> seen(41, false);
  for (const stCaseRow& row : CaseRows()) {
    SCOPED_TRACE(row.szName);
    seen[row.iCase] = true;
    m_sim.SetQrtReply(row.bCode, Reply(row.answer));
    // Each row gets a fresh record, so nothing a previous case stored can pass for this one's
    // result.
    stGuardedRecord record(row.nRecord, kFill);
    ASSERT_EQ(Exec(row.iCase, row.args, record), kLinkOk);
    // Compared as hex text because the payloads hold control bytes that would be unreadable in a
    // failure message.
    EXPECT_EQ(HexBytes(Payload(OnlyRequest())), HexBytes(row.sPayload));

    std::string sExpected(row.nRecord, static_cast<char>(kFill));
    // Read from left to right: the row's own words if it has any, else the raw head's words for a
    // raw answer, else the mapped ones.
    stReply words = row.words ? *row.words : row.answer.bRaw ? kRawWords : kMappedWords;
    sExpected.replace(0, sizeof words, WordBytes(words));
    for (const stPlace& place : row.places) {
      // A place past the end would make replace lengthen the string, and FirstDifference would
      // then read beyond the record. A wrong row has to stop here.
      ASSERT_LE(place.nOffset + place.sBytes.size(), row.nRecord);
      sExpected.replace(place.nOffset, place.sBytes.size(), place.sBytes);
    }
    // The whole image is compared, so a byte written outside the listed places fails just as a
    // missing one does.
    EXPECT_EQ(FirstDifference(record.bytes.data(), sExpected), "");
    EXPECT_TRUE(record.bGuardIntact(kFill));
  }
  // Keeps the table complete: removing the last row of a case fails here even though the other
  // rows pass.
  for (int iCase = 1; iCase <= 40; ++iCase) EXPECT_TRUE(seen[iCase]) << "case " << iCase;
}

// ---- Nothing sent ----

TEST_F(QrtExecInformacoesTest, ACaseOutsideOneToFortyAnswersZeroWithNothingSent) {
  // The two neighbours of the valid range and a negative number.
  for (int32_t iCase : {0, 41, -1}) {
    SCOPED_TRACE(iCase);
    stGuardedRecord record(sizeof(stTextReply), kFill);
    // A complete parameter record is passed, so the result is due to the case number and not to a
    // missing record or text.
    EXPECT_EQ(Exec(iCase, Block(1, "0"), record), kLinkOk);
    EXPECT_TRUE(m_sim.Requests().empty());
    EXPECT_EQ(FirstDifference(record.bytes.data(), std::string(record.nSize, char(kFill))), "");
  }
}

TEST_F(QrtExecInformacoesTest, ACaseThatNeedsItsRecordAnswers14WithNothingSentWithoutIt) {
  struct stCase {
    int32_t iCase;
    stArgs args;
  };
  // Each entry must be refused before anything goes to the printer. The loop below checks the
  // code, the empty request list and the untouched record together.
  std::vector<stCase> cases;
  // No record at all, for every case that reads one whatever it asks.
  for (int32_t iCase : {7, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 30, 32, 33,
                        34, 37, 38, 39}) {
    cases.push_back({iCase, NoBlock()});
  }
  // A record of the other kind counts as none.
  cases.push_back({12, Letter('T', "1")});
  cases.push_back({33, Block(1, "1")});
  // A text the request sends must be there.
  for (int32_t iCase : {7, 8, 14, 20, 38}) cases.push_back({iCase, Block(1, nullptr)});
  cases.push_back({33, Letter('T', nullptr)});
  cases.push_back({21, Block(1, nullptr)});
  for (const stCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.iCase));
    // One small record serves all the cases, whatever reply structure they have, because none of
    // them may write to it.
    stGuardedRecord record(sizeof(stTextReply), kFill);
    EXPECT_EQ(Exec(c.iCase, c.args, record), kLinkNullData);
    EXPECT_TRUE(m_sim.Requests().empty());
    EXPECT_EQ(FirstDifference(record.bytes.data(), std::string(record.nSize, char(kFill))), "");
  }
}

TEST_F(QrtExecInformacoesTest, WithoutAReplyRecordTheRequestIsStillSent) {
  struct stCase {
    int32_t iCase;
    stArgs args;
    uint8_t bCode;
  };
  // Covers each command code the case table uses except 0x02, and both kinds of parameter record.
  // Cases 21 and 34 ask with selector 1 and "0", the form that sends a request each time it is
  // called.
  const stCase cases[] = {{2, NoBlock(), 0x1A}, {7, Block(0, "x"), 0x05}, {20, Block(0, "1"), 0x09},
                          {21, Block(1, "0"), 0x66}, {33, Letter('T', "1"), 0x1A},
                          {34, Block(1, "0"), 0x68}};
  stSimQrtReply answer;
  answer.texts = {"a", "b"};
  for (const stCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.iCase));
    m_sim.SetQrtReply(c.bCode, answer);
    // A null record is not an error: the command is carried out and its result is the link's, with
    // the reply's data simply not stored.
    EXPECT_EQ(Exec(c.iCase, m_held.Ref(c.args), nullptr, 0), kLinkOk);
    EXPECT_EQ(OnlyRequest().bQrtCode, c.bCode);
    // A record too small for the three words is no record.
    uint8_t abSmall[sizeof(stReply) - 1];
    // One byte short of the three words. The call must succeed, send its request again and leave
    // even these bytes alone, with no partial word written.
    std::memset(abSmall, kFill, sizeof abSmall);
    EXPECT_EQ(Exec(c.iCase, m_held.Ref(c.args), abSmall, sizeof abSmall), kLinkOk);
    EXPECT_EQ(OnlyRequest().bQrtCode, c.bCode);
    EXPECT_EQ(FirstDifference(abSmall, std::string(sizeof abSmall, char(kFill))), "");
  }
}

// ---- Replies that do not carry the data ----

TEST_F(QrtExecInformacoesTest, AReplyOfNineFieldsSetsTheWordsAndLeavesTheDataArea) {
  struct stCase {
    int32_t iCase;
    stArgs args;
    size_t nRecord;
  };
  // Cases 4, 14 and 31 take their data from field 6 on in the table above. Here the reply does
  // reach field 9, and still nothing may be copied from it.
  const stCase cases[] = {{2, NoBlock(), sizeof(stUserDataReply)},
                          {3, NoBlock(), sizeof(stDayDataReply)},
                          {4, NoBlock(), sizeof(stFirmwareInfoReply)},
                          {9, NoBlock(), sizeof(stDecimalsReply)},
                          {14, Block(1, "1"), sizeof(stTableEntryReply)},
                          {15, Block(1), sizeof(stTotalsReply)},
                          {28, NoBlock(), sizeof(stFlagReply)},
                          {29, NoBlock(), sizeof(stFirmwareBuildReply)},
                          {31, NoBlock(), sizeof(stIntegerReply)},
                          {37, Block(0), sizeof(stCommandLogReply)},
                          {40, NoBlock(), sizeof(stFlagReply)}};
  // Set once, since every case in this list asks with code 0x1A.
  m_sim.SetQrtReply(0x1A, Reply(stAnswer(9)));
  for (const stCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.iCase));
    stGuardedRecord record(c.nRecord, kFill);
    ASSERT_EQ(Exec(c.iCase, c.args, record), kLinkOk);
    std::string sExpected(c.nRecord, static_cast<char>(kFill));
    // The head is complete, so the words are stored as usual; everything behind them must still be
    // fill.
    sExpected.replace(0, sizeof(stReply), WordBytes(kMappedWords));
    EXPECT_EQ(FirstDifference(record.bytes.data(), sExpected), "");
  }
}

TEST_F(QrtExecInformacoesTest, ALinkFailureIsReturnedAndTheRecordKeepsWhatItHeld) {
  struct stCase {
    int32_t iCase;
    stArgs args;
  };
  // One case for each of the codes 0x1A, 0x09, 0x66 and 0x68, so the failure is seen through the
  // plain query, the classic command and both block downloads.
  const stCase cases[] = {{2, NoBlock()}, {20, Block(0, "1")}, {21, Block(1, "0")},
                          {34, Block(1, "0")}};
  for (const stCase& c : cases) {
    SCOPED_TRACE("case " + std::to_string(c.iCase));
    m_sim.QueueFault(eSimFault::kSilence, 10);
    // The same structure is used for all four cases. The comparison runs over its full size, the
    // three words included, since a failed exchange must not set them either.
    stGuardedRecord record(sizeof(stMemoryBlockReply), kFill);
    EXPECT_EQ(Exec(c.iCase, c.args, record), kLinkTimeout);
    // Faults the call did not use up would otherwise meet the next case.
    m_sim.ClearFaults();
    EXPECT_EQ(FirstDifference(record.bytes.data(), std::string(record.nSize, char(kFill))), "");
  }
  // The port closed: 3 at once.
  ASSERT_EQ(iLinkClose(), kLinkOk);
  stGuardedRecord record(sizeof(stUserDataReply), kFill);
  EXPECT_EQ(Exec(2, NoBlock(), record), kLinkNotOpen);
  EXPECT_EQ(FirstDifference(record.bytes.data(), std::string(record.nSize, char(kFill))), "");
}

TEST_F(QrtExecInformacoesTest, AReplyWithoutTheWholeHeadIsAFailureAndNoDataIsTaken) {
  // Fields 1 to 4 only: no third word, no fourth word, no state flags.
  stSimQrtReply answer;
  // rawFields replaces the usual head, so the simulator sends exactly these four fields.
  answer.rawFields = std::vector<std::string>{std::string(2, '\0'), std::string(2, '\0'),
                                              std::string(2, '\0'), std::string(2, '\0')};
  m_sim.SetQrtReply(0x1A, answer);
  stGuardedRecord record(sizeof(stIntegerReply), kFill);
  EXPECT_EQ(Exec(31, NoBlock(), record), kLinkFieldNumber);
  int32_t iValue = 0;
  // Copied out byte by byte because the record is a plain byte buffer; reading it through an
  // int32_t pointer would not be valid.
  std::memcpy(&iValue, record.bytes.data() + offsetof(stIntegerReply, iValue), sizeof iValue);
  // Four untouched fill bytes. Only the value's place is checked here; the words in front of it
  // are not compared.
  EXPECT_EQ(static_cast<uint32_t>(iValue), 0xABABABABu);
}

// ---- Bounds ----

class QrtExecInformacoesLogTest : public QrtExecInformacoesTest {
 protected:
  void SetUp() override {
    // The base comes first because the next line already uses its environment. If opening the log
    // fails, the assertion leaves SetUp before the log is registered, and the test body is not
    // run.
    QrtExecInformacoesTest::SetUp();
    MakeFolders(m_env.Host("\\log\\"));
    ASSERT_TRUE(m_log.bOpen("\\log\\"));
    // The library is given the addresses of two fixture members, so the registration must not
    // outlive the fixture.
    SetLibraryLog(&m_log, &m_bMode);
  }
  void TearDown() override {
    // Undone before the base's teardown and before the members are destroyed, so the library is
    // not left with pointers to them.
    SetLibraryLog(nullptr, nullptr);
    QrtExecInformacoesTest::TearDown();
  }
  // Read from disk at each call, so it holds what all steps of the test so far have logged.
  std::string Log() { return ReadFileBytes(m_env.Host(m_log.DayFilePath())); }

  CLogFile m_log;
  const uint8_t m_bMode = 1;
};

// A cut text keeps its terminator: "12345" in a place for three characters becomes "123" and a
// zero. The log line names the field, the bytes kept and the bytes received, here 3 of 5.
TEST_F(QrtExecInformacoesLogTest, ATextLongerThanItsPlaceIsCutAndLogged) {
  struct stCase {
    const char* szName;
    int32_t iCase;
    stArgs args;
    stAnswer answer;
    size_t nRecord;
    Places places;
    const char* szLog;
  };
  // Longer than the 270 characters the log's place keeps. The stored length must be "270", what
  // the caller can read, and not the 300 received.
  const std::string sLongLog(300, 'L');
  const stCase cases[] = {
      {"a slot of its own", 9, NoBlock(), stAnswer(22, false, {{22, "12345"}}),
       sizeof(stDecimalsReply),
       All({B(AT(stDecimalsReply, szQuantity), Z("123")), T(AT(stDecimalsReply, szPrice), 21)}),
       "Campo 22 da resposta cortado em 3 dos seus 5 bytes"},
      {"a slot of the classic reading", 39, Block(0), stAnswer(10, true, {{6, "SIM"}, {7, "N"}}),
       sizeof(stRoundingReply),
       All({B(AT(stRoundingReply, szData1), Z("S")), B(AT(stRoundingReply, szData2), Z("N"))}),
       "Campo 6 da resposta cortado em 1 dos seus 3 bytes"},
      {"the command log, its length what was kept", 37, Block(0),
       stAnswer(10, false, {{10, sLongLog}}), sizeof(stCommandLogReply),
       All({B(AT(stCommandLogReply, szLog), Z(sLongLog.substr(0, 270))),
            B(AT(stCommandLogReply, szLength), Z("270"))}),
       "Campo 10 da resposta cortado em 270 dos seus 300 bytes"},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(0x1A, Reply(c.answer));
    stGuardedRecord record(c.nRecord, kFill);
    ASSERT_EQ(Exec(c.iCase, c.args, record), kLinkOk);
    std::string sExpected(c.nRecord, static_cast<char>(kFill));
    sExpected.replace(0, sizeof(stReply), WordBytes(c.answer.bRaw ? kRawWords : kMappedWords));
    for (const stPlace& place : c.places) sExpected.replace(place.nOffset, place.sBytes.size(), place.sBytes);
    EXPECT_EQ(FirstDifference(record.bytes.data(), sExpected), "");
    // Searched for and not compared whole, because the log grows from case to case. Each expected
    // line names a different field, so an earlier case cannot satisfy a later one.
    EXPECT_NE(Log().find(c.szLog), std::string::npos) << Log();
  }
}

// The size the caller states is the limit, not the structure's. Each row ends the record in the
// middle of something, and the guard shows whether a write went past that point.
TEST_F(QrtExecInformacoesTest, ARecordSmallerThanTheClassicOneIsWrittenOnlyAsFarAsItGoes) {
  struct stCase {
    const char* szName;
    int32_t iCase;
    stArgs args;
    uint8_t bCode;
    stAnswer answer;
    size_t nRecord;
    Places places;
  };
  // With two bytes left, field 16, "Q16", is cut to 'Q' and its terminator; with one byte left the
  // terminator alone is stored. An integer is not split: three bytes are too few for the flag, so
  // none is written. Block data is different: it runs to the last byte without a terminator, and a
  // block without data fills the same stretch with 0xFF.
  const stCase cases[] = {
      {"a text cut at the end of the record", 2, NoBlock(), 0x1A, stAnswer(21),
       AT(stUserDataReply, szIe) + 2,
       All({TR(AT(stUserDataReply, aszHeader), 64, 10, 5), T(AT(stUserDataReply, szCnpj), 15),
            B(AT(stUserDataReply, szIe), Z("Q"))})},
      {"a flag that does not fit is not written", 27, Block(0), 0x1A,
       stAnswer(10, false, {{10, "S"}}), sizeof(stReply) + 3, {}},
      {"rows of the classic reading", 1, NoBlock(), 0x1A, stAnswer(13, true),
       TaxRow(1, AT(stTaxRateRow, szRate)) + 1,
       All({T(TaxRow(0, AT(stTaxRateRow, szCode)), 6), T(TaxRow(0, AT(stTaxRateRow, szRate)), 7),
            T(TaxRow(0, AT(stTaxRateRow, szTotal)), 8), T(TaxRow(1, AT(stTaxRateRow, szCode)), 9),
            B(TaxRow(1, AT(stTaxRateRow, szRate)), std::string(1, '\0'))})},
      {"the detail-tape block: data, flag and count", 34, Block(1, "0"), 0x68,
       stAnswer(10, false, {}, std::string(600, 'D')), 100,
       B(AT(stMemoryBlockReply, acData), std::string(100 - sizeof(stReply), 'D'))},
      {"the detail-tape block without data", 34, Block(1, "0"), 0x68, stAnswer(10),
       100, B(AT(stMemoryBlockReply, acData), std::string(100 - sizeof(stReply), '\xFF'))},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    m_sim.SetQrtReply(c.bCode, Reply(c.answer));
    stGuardedRecord record(c.nRecord, kFill);
    ASSERT_EQ(Exec(c.iCase, c.args, record), kLinkOk);
    std::string sExpected(c.nRecord, static_cast<char>(kFill));
    sExpected.replace(0, sizeof(stReply), WordBytes(c.answer.bRaw ? kRawWords : kMappedWords));
    for (const stPlace& place : c.places) sExpected.replace(place.nOffset, place.sBytes.size(), place.sBytes);
    EXPECT_EQ(FirstDifference(record.bytes.data(), sExpected), "");
    EXPECT_TRUE(record.bGuardIntact(kFill));
  }
}

// ---- The block downloads ----

stSimQrtReply DataBlock(std::optional<std::string> data) {
  // Field 9 carries the block, so the reply has the text-field head and the mapped words. Passing
  // std::nullopt gives a reply whose head is whole but which brings no data.
  return Reply(stAnswer(10, false, {}, std::move(data)));
}

// The record's three words as "printer/fiscal/return code".
std::string Words(const stGuardedRecord& record) {
  stReply words;
  // Copied out because the record is a byte buffer.
  std::memcpy(&words, record.bytes.data(), sizeof words);
  char sz[32];
  std::snprintf(sz, sizeof sz, "%04x/%04x/%04x", words.wPrinterStatus, words.wFiscalStatus,
                words.wReturnCode);
  return sz;
}

TEST_F(QrtExecInformacoesTest, FirmwareBlocksAskOnceThenFollowTheLinkAndMarkBlocksWithoutFileInfo) {
  const std::string sMarked = "<InformacoesSobreArquivo>x";
  // The first block is the simulator's answer to the request; the later ones come from the fake's
  // queue and need no request. Both sources together give the order of the download.
  m_sim.SetQrtReply(0x66, DataBlock("first"));
  m_fake.QueueFurtherBlocks({DataBlock("plain data"), DataBlock(sMarked), DataBlock("more")});
  // One record serves all the steps, since the end of the test checks what a failed call and the
  // closing selector leave in it.
  stGuardedRecord record(sizeof(stFirmwareBlockReply), kFill);
  const std::string sMapped = "1001/c000/0907";
  // Return code 0x0211 replaces the mapped one when a block fetched with selector 3 lacks the
  // file-information tag. The steps with selector 1 keep the mapped code although "first" and
  // "more" have no tag either.
  const std::string sNotFileInfo = "1001/c000/0211";
  struct stStep {
    const char* szName;
    stArgs args;
    std::string sData;  // the data area's text after the step
    std::string sWords;
  };
  const stStep steps[] = {
      {"selector 1 with 0 asks", Block(1, "0"), "first", sMapped},
      {"selector 3: no file information", Block(3), "plain data", sNotFileInfo},
      {"selector 3: file information keeps the mapped code", Block(3), sMarked, sMapped},
      {"selector 1 with another text takes the next block", Block(1, "7"), "more", sMapped},
  };
  for (const stStep& step : steps) {
    SCOPED_TRACE(step.szName);
    ASSERT_EQ(Exec(21, step.args, record), kLinkOk);
    // Only the first step goes to the printer: 66 00.
    std::vector<stSimRequest> requests = m_sim.Requests();
    // The address tells the first step apart. The later ones must show an empty request list,
    // which works because Exec clears the trace before each call.
    if (&step == &steps[0]) {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(HexBytes(Payload(requests[0])), "66 00");
    } else {
      EXPECT_TRUE(requests.empty());
    }
    EXPECT_EQ(record.Text(offsetof(stFirmwareBlockReply, acData)), step.sData);
    // The length is stored as plain decimal text without padding: "first" gives "5" and "plain
    // data" gives "10".
    EXPECT_EQ(record.Text(offsetof(stFirmwareBlockReply, szLength)), std::to_string(step.sData.size()));
    EXPECT_EQ(Words(record), step.sWords);
  }
  // Three, not four, because the first block came from the simulator and not from the queue.
  EXPECT_EQ(m_fake.Delivered(), 3);

  // Another selector reads the link's last reply again, without an exchange.
  stGuardedRecord again(sizeof(stFirmwareBlockReply), kFill);
  // A new record is used, so that "more" can only come from this call and not from the step
  // before.
  ASSERT_EQ(Exec(21, Block(5), again), kLinkOk);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(again.Text(offsetof(stFirmwareBlockReply, acData)), "more");

  // No further block: the link's failure, the record as it was.
  std::vector<uint8_t> before = record.bytes;
  // The three queued blocks are used up. The snapshot taken before the call shows that neither the
  // words nor the old block are touched.
  EXPECT_EQ(Exec(21, Block(3), record), kLinkTimeout);
  EXPECT_TRUE(record.bytes == before);

  // Selector 2 ends: the three words 0, no exchange, the data kept.
  ASSERT_EQ(Exec(21, Block(2), record), kLinkOk);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(Words(record), "0000/0000/0000");
  // Ending the download clears the words only, so the caller can still read the last block
  // afterwards.
  EXPECT_EQ(record.Text(offsetof(stFirmwareBlockReply, acData)), "more");
  EXPECT_TRUE(record.bGuardIntact(kFill));
}

TEST_F(QrtExecInformacoesTest, DetailTapeBlocksCarryTheFlagTheCountAndTheFillOfAnEmptyBlock) {
  m_sim.SetQrtReply(0x68, DataBlock("AB"));
  // The empty block is placed in the middle on purpose: a block without data must not be taken for
  // the end of the download.
  m_fake.QueueFurtherBlocks({DataBlock(std::nullopt), DataBlock("CDE")});
  stGuardedRecord record(sizeof(stMemoryBlockReply), kFill);
  // Both lambdas hold the record by reference, so each call reads its state after the latest step.
  auto count = [&record] {
    int32_t iCount = 0;
    std::memcpy(&iCount, record.bytes.data() + offsetof(stMemoryBlockReply, iByteCount), sizeof iCount);
    return iCount;
  };
  auto more = [&record] { return static_cast<char>(record.bytes[offsetof(stMemoryBlockReply, cData2)]); };
  const size_t nData = offsetof(stMemoryBlockReply, acData);

  // Selector 1 asks: 68 00 "4" FS FS FS.
  ASSERT_EQ(Exec(34, Block(1, "0"), record), kLinkOk);
  EXPECT_EQ(HexBytes(Payload(OnlyRequest())), HexBytes(H("68 00") + F({"4", "", ""})));
  EXPECT_EQ(Words(record), "1001/c000/0907");
  EXPECT_EQ(record.Text(nData), "AB");
  EXPECT_EQ(count(), 2);
  // The flag is 'S' while the link still has a block to give, here two, and becomes 'N' with the
  // last one. In the case table nothing is queued, so the first block already has 'N'.
  EXPECT_EQ(more(), 'S');
  EXPECT_EQ(record.Text(offsetof(stMemoryBlockReply, szData3)), "0");

  // Selector 2 takes the empty block: the whole data area 0xFF, the count 0; "999999" leaves
  // the length text.
  std::memcpy(record.bytes.data() + offsetof(stMemoryBlockReply, szData3), "keep", 5);
  ASSERT_EQ(Exec(34, Block(2, "999999"), record), kLinkOk);
  EXPECT_TRUE(m_sim.Requests().empty());
  // The fill covers all kQrtDataSize bytes, so "AB" from the step before is gone. The count of 0
  // is what tells the caller that none of these bytes are data.
  EXPECT_EQ(std::string(record.bytes.begin() + nData, record.bytes.begin() + nData + kQrtDataSize),
            std::string(kQrtDataSize, '\xFF'));
  EXPECT_EQ(count(), 0);
  EXPECT_EQ(more(), 'S');
  EXPECT_EQ(record.Text(offsetof(stMemoryBlockReply, szData3)), "keep");

  // Selector 4 takes the last block.
  ASSERT_EQ(Exec(34, Block(4, "12"), record), kLinkOk);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(record.Text(nData), "CDE");
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(more(), 'N');
  // "0" is stored again because the text passed is not "999999". It is not an echo of the
  // parameter, which is "12" here.
  EXPECT_EQ(record.Text(offsetof(stMemoryBlockReply, szData3)), "0");

  // None left: the link's failure, the record as it was.
  std::vector<uint8_t> before = record.bytes;
  // With the queue empty the failure is returned as it is, and the flag, the count and the data of
  // the last block stay readable.
  EXPECT_EQ(Exec(34, Block(2, "0"), record), kLinkTimeout);
  EXPECT_TRUE(record.bytes == before);

  // Selector 3 ends: the three words 0, no exchange.
  ASSERT_EQ(Exec(34, Block(3, "0"), record), kLinkOk);
  EXPECT_TRUE(m_sim.Requests().empty());
  EXPECT_EQ(Words(record), "0000/0000/0000");
  // As with the firmware download, the end sets only the words and leaves the last block in place.
  EXPECT_EQ(record.Text(nData), "CDE");
  EXPECT_TRUE(record.bGuardIntact(kFill));
}

}  // namespace
}  // namespace norvane::test
