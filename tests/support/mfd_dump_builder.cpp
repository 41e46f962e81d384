// Encoders, file forms, raw insertion, identification and configuration of the detail-tape
// dump builder. Every width and template number here is typed from the format.
#include "support/mfd_dump_builder.h"

#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace norvane::test {

namespace {


// Encodes the values and records of a synthetic detail-tape dump and appends them to a byte sink.
// Free functions turn single values into bytes, and the builder's methods string these together
// through Raw, Template, Le and Text, which all end in Put. The methods share the configuration,
// counters, day totals and movement day, and write whatever these hold at the moment of the call.
// So order matters: a default-generation configuration block needs the file header's version
// first, and an identification record has to set the movement day before the block writes it.
// While the ledger is kept, identification records and configuration events also enter themselves
// there.
constexpr uint16_t kCfgMeans = 1722, kCfgDaylight = 1725, kCfgTotalizers = 1726,
                   kCfgReports = 1728, kCfgGt = 1861, kCfgCounters = 1862, kCfgRates = 1863,
                   kCfgVersion = 1877, kCfg1878 = 1878, kCfgMfdSerial = 1880, kCfgCompany = 1882,
                   kCfgOperator = 1883, kCfgAdditionalMf = 1894, kCfg1897 = 1897,
                   kCfgMemory = 1900, kCfg1901 = 1901, kCfgDayTotals = 1919,
                   kCfgMeansAmounts = 1920, kCfgTotalizerAmounts = 1921, kCfgReportCounts = 1922,
                   kCfgDecimals = 1947, kCfgIm = 1948, kCfgMovement = 1949, kCfgTrailer = 2147,
                   kReportCounts = 1994;

}  // namespace

// Reads the text two characters at a time and skips blanks only between pairs, so "0C00 3412"
// gives 0C 00 34 12. A single digit left at the end is dropped, because the loop needs two
// characters to go on.
Bytes MfdHex(std::string_view sHex) {
  Bytes out;
  for (size_t i = 0; i + 1 < sHex.size();) {
    if (sHex[i] == ' ') {
      ++i;
      continue;
    }
    // A pair such as "ZZ", with no hex digit to start from, makes std::stoi throw
    // std::invalid_argument.
    out.push_back(static_cast<char>(std::stoi(std::string(sHex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

std::string MfdHexText(const Bytes& bytes) {
  std::string out;
  // Four characters hold exactly two digits, the blank and the NUL. The loop variable is unsigned,
  // so bytes from 0x80 up print as two digits instead of being sign-extended.
  char sz[4];
  for (unsigned char c : bytes) {
    std::snprintf(sz, sizeof sz, "%02X ", c);
    out += sz;
  }
  return out;
}

// Lowest byte first: 0x1234 in two bytes gives 34 12. iBytes must not exceed 8, since a shift by
// 64 bits is undefined.
Bytes MfdLe(uint64_t llValue, int iBytes) {
  Bytes s;
  for (int i = 0; i < iBytes; ++i) s.push_back(static_cast<char>((llValue >> (8 * i)) & 0xFF));
  return s;
}

int MfdDayNumber(int iYear, int iMonth, int iDay) {
  // Days from the civil date, counted as in the proleptic Gregorian calendar.
  const int y = iYear - (iMonth <= 2 ? 1 : 0);
  // January and February count as the end of the previous year, which puts the leap day last in
  // the year. The y - 399 makes the division round down for negative years too.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Day of the year counted from 1 March; the 153/5 term gives the 31 and 30 day pattern of the
  // months. For 2000-03-01 the month term and doy are both 0, doe is 0, era is 5, and the result
  // is 5 * 146097 - 719468 - 10957 = 60.
  const int doy = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int days1970 = era * 146097 + doe - 719468;
  return days1970 - 10957;  // 2000-01-01 is day 10957 after 1970-01-01
}

// Undoes MfdDayNumber with the same two offsets, so a change to one function must be mirrored in
// the other. Day 60 gives z = 730485, era 5 and doe 0, hence 2000-03-01.
void MfdCivilDate(int iDayNumber, int& iYear, int& iMonth, int& iDay) {
  const int z = iDayNumber + 10957 + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  // Takes the leap days out before dividing by 365; otherwise the last days of a leap year or of
  // the 400-year era would fall into the next year. Day 59 has doe 146096, which gives yoe 399 and
  // doy 365, hence 2000-02-29.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  iDay = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 0 to 9 become March to December and 10 and 11 become
  // January and February, which the next line moves to the following year.
  iMonth = mp + (mp < 10 ? 3 : -9);
  iYear = yoe + era * 400 + (iMonth <= 2 ? 1 : 0);
}

namespace {
// The byte of each single byte in another code page, made once with iconv; '?' where none
// exists.
struct stByteTable {
  char map[256];
  stByteTable(const char* szTo, const char* szFrom) {
    iconv_t cd = iconv_open(szTo, szFrom);
    for (int i = 0; i < 256; ++i) {
      map[i] = '?';
      // If iconv does not offer the pair of code pages, the table maps each byte to itself and no
      // error is reported; converted text then keeps its original bytes.
      if (cd == reinterpret_cast<iconv_t>(-1)) { map[i] = static_cast<char>(i); continue; }
      char in[1] = {static_cast<char>(i)};
      char res[8];
      char* pIn = in;
      size_t nIn = 1;
      char* pOut = res;
      size_t nOut = sizeof res;
      // Only a result of exactly one byte is taken, since Convert replaces bytes in place and
      // keeps the length. Everything else stays '?'.
      if (iconv(cd, &pIn, &nIn, &pOut, &nOut) != static_cast<size_t>(-1) && pOut - res == 1) map[i] = res[0];
      // Puts the converter back into its initial state, so that a byte that failed cannot
      // influence the next one.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  std::string Convert(std::string_view s) const {
    std::string out(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i) out[i] = map[static_cast<unsigned char>(s[i])];
    return out;
  }
};
}  // namespace

Bytes MfdCp850(std::string_view sWin1252) {
  // The table is built at the first call and shared by all later ones, so iconv runs only once for
  // this direction.
  static const stByteTable table("CP850", "WINDOWS-1252");
  return table.Convert(sWin1252);
}

std::string MfdWin1252(std::string_view sCp850) {
  static const stByteTable table("WINDOWS-1252", "CP850");
  return table.Convert(sCp850);
}

Bytes MfdShortTextRef(uint16_t usKey) { return Bytes(1, '\x1E') + MfdLe(usKey, 2); }

// The terminator is added after conversion. A NUL inside the text would be written as it is and
// end the field early for a reader.
Bytes MfdText(std::string_view sWin1252) {
  Bytes s = MfdCp850(sWin1252);
  s.push_back('\0');
  return s;
}

// The half-day split is needed because a full day of 86400 seconds does not fit in 16 bits, while
// 43199 does. 13:00 is 46800 seconds: it sets the flag and writes 3600 as 10 0E. The flag is only
// ever set here, not cleared, so the caller must pass flags with bit 7 clear and write them after
// this call.
Bytes MfdShortTime(int iSeconds, uint8_t& ucFlags) {
  constexpr int kHalfDay = 43200;
  if (iSeconds >= kHalfDay) {
    ucFlags |= 0x80;
    iSeconds -= kHalfDay;
  }
  return MfdLe(static_cast<uint64_t>(iSeconds), 2);
}

Bytes MfdWidthCounter(uint32_t uValue) {
  // Two bits of the first byte go to the length, leaving 6, 14 or 22 bits for the number. Values
  // from 2^22 up lose their high bits.
  int iBytes = uValue < (1u << 6) ? 1 : uValue < (1u << 14) ? 2 : 3;
  Bytes s;
  for (int i = iBytes - 1; i >= 0; --i) s.push_back(static_cast<char>((uValue >> (8 * i)) & 0xFF));
  // 300 is 0x012C and needs two bytes: 01 becomes 81, giving 81 2C. The value 5 gives the single
  // byte 45.
  s[0] = static_cast<char>((static_cast<uint8_t>(s[0]) & 0x3F) | (iBytes << 6));
  return s;
}

namespace {
// Stores each digit as 15 minus its value, high digit first, so '1' and '2' give ED. With decimal
// digits both halves lie between 6 and 15, so a packed byte can never equal the 0x1B end mark or
// the 0x1C odd-digit mark.
uint8_t PackDigits(char cHigh, char cLow) {
  return static_cast<uint8_t>(((15 - (cHigh - '0')) << 4) | (15 - (cLow - '0')));
}
}  // namespace

// Longer codes are cut to 14 characters before the end mark.
Bytes MfdPlainCode(std::string_view sCode) {
  Bytes s(sCode.substr(0, 14));
  s.push_back('\x1B');
  return s;
}

Bytes MfdPackedCode(std::string_view sDigits) {
  Bytes s;
  size_t i = 0;
  for (; i + 1 < sDigits.size(); i += 2) s.push_back(static_cast<char>(PackDigits(sDigits[i], sDigits[i + 1])));
  // With an odd number of digits the last one gets its own byte behind the mark, its high half
  // filled with F: "123" gives ED 1C FC 1B.
  if (i < sDigits.size()) {
    s.push_back('\x1C');
    s.push_back(static_cast<char>(0xF0 | (15 - (sDigits[i] - '0'))));
  }
  s.push_back('\x1B');
  return s;
}

// Takes the digits behind 789, not the whole code, and they must be even in number: this form has
// no mark for a single digit, so one left over is not written.
Bytes Mfd789Code(std::string_view sDigitsAfter789) {
  Bytes s;
  for (size_t i = 0; i + 1 < sDigitsAfter789.size(); i += 2)
    s.push_back(static_cast<char>(PackDigits(sDigitsAfter789[i], sDigitsAfter789[i + 1])));
  s.push_back('\x1B');
  return s;
}

Bytes MfdDayTrailer(int64_t llGt, int iLastCoo, std::string_view sOtherCounters,
                    std::string_view sDateTime) {
  char gt[32], coo[16];
  std::snprintf(gt, sizeof gt, "%018lld", static_cast<long long>(llGt));
  std::snprintf(coo, sizeof coo, "%06d", iLastCoo);
  // The COO takes the first six characters, then come the caller's counters; zeros fill the field
  // to 84 and anything longer is cut. The fixed widths add up to 2 + 18 + 8 + 84 + 8 + 14 = 134
  // bytes.
  std::string counters = std::string(coo) + std::string(sOtherCounters);
  counters.resize(84, '0');
  std::string dt(sDateTime);
  dt.resize(14, '0');
  return "GT" + std::string(gt).substr(0, 18) + "COUNTERS" + counters + "DATETIME" + dt;
}

// --- Builder frame ---

CMfdDumpBuilder::CMfdDumpBuilder(eMfdGeneration eGen, stMfdConfig config)
    : m_eGen(eGen), m_config(std::move(config)) {
  // iCrz names the reduction the current day will close, so a new printer starts at 1. The
  // configuration block subtracts one to get the reductions already made, here 0.
  m_counters.iCrz = 1;
  ResetRates();
}

// A file that cannot be opened raises nothing here: the sink notes the failure, keeps the bytes in
// memory, and Finish returns false.
CMfdDumpBuilder::CMfdDumpBuilder(eMfdGeneration eGen, const std::string& sPath, stMfdConfig config)
    : CMfdDumpBuilder(eGen, std::move(config)) {
  m_sink.Open(sPath);
}

bool CMfdDumpBuilder::Finish() { return m_sink.Finish(); }

void CMfdDumpBuilder::Put(std::string_view bytes) { m_sink.Put(bytes); }

// Must be called right after the range has been written, because llTo = 0 stands for the current
// size. Sizes include bytes already flushed, so the offsets are valid in the finished file.
void CMfdDumpBuilder::AddSpan(eMfdSpan eKind, uint64_t llFrom, uint64_t llTo) {
  if (m_bKeepLedger) m_ledger.spans.push_back({eKind, llFrom, (llTo != 0 ? llTo : Size()) - llFrom});
}

CMfdDumpBuilder& CMfdDumpBuilder::Raw(std::string_view bytes) { Put(bytes); return *this; }
CMfdDumpBuilder& CMfdDumpBuilder::Template(uint16_t usTemplate) { Put(MfdLe(usTemplate, 2)); return *this; }
CMfdDumpBuilder& CMfdDumpBuilder::Le(uint64_t llValue, int iBytes) { Put(MfdLe(llValue, iBytes)); return *this; }
CMfdDumpBuilder& CMfdDumpBuilder::Text(std::string_view sWin1252) { Put(MfdText(sWin1252)); return *this; }

// Replaces bytes without changing the length. A range that is already flushed or reaches past the
// end changes nothing, and the failure shows only when Finish returns false.
CMfdDumpBuilder& CMfdDumpBuilder::Override(uint64_t llOffset, std::string_view bytes) {
  m_sink.Override(llOffset, bytes);
  return *this;
}

// --- File forms ---

CMfdDumpBuilder& CMfdDumpBuilder::FileHeader(char cPrefix, int iVersion, char cRange, int iFrom, int iTo) {
  char head[16];
  // The range letter closes these seven bytes and also starts the range word: D with "ATA", R with
  // "Z", C with "OO". FileHeader('M', 2, 'C', 1, 50) writes MFD002COO00000010000050. The modulo
  // operations keep each number within its fixed width.
  std::snprintf(head, sizeof head, "%cFD%03d%c", cPrefix, iVersion % 1000, cRange);
  Bytes s(head);
  char range[40];
  switch (cRange) {
    case 'D': std::snprintf(range, sizeof range, "ATA%08d%08d", iFrom % 100000000, iTo % 100000000); break;
    case 'R': std::snprintf(range, sizeof range, "Z%04d%04d", iFrom % 10000, iTo % 10000); break;
    case 'C':
      if (iVersion >= 2) std::snprintf(range, sizeof range, "OO%07d%07d", iFrom % 10000000, iTo % 10000000);
      else std::snprintf(range, sizeof range, "OO%06d%06d", iFrom % 1000000, iTo % 1000000);
      break;
    default: range[0] = '\0';
  }
  s += range;
  // Kept for ConfigurationBlock, which writes a layout digit from version 2 on; the header
  // therefore has to precede the first block.
  m_iHeaderVersion = iVersion;
  Put(s);
  return *this;
}

namespace {
Bytes Gen3HeaderBytes(const stMfdConfig& cfg, char cTypeDigit, int iFirstCoo, int iLastCoo) {
  // Pads with blanks or cuts, so a serial or model of any length leaves the later fields in place
  // and the type digit at byte 107.
  auto field = [](std::string s, size_t n) { s.resize(n, ' '); return s; };
  char first[16], last[16];
  std::snprintf(first, sizeof first, "%07d", iFirstCoo % 10000000);
  std::snprintf(last, sizeof last, "%07d", iLastCoo % 10000000);
  Bytes s = "QVVVB" + field("01.00.00", 8) + field("000001", 6) + field(cfg.sSerial, 20) +
            field(cfg.sModel, 19) + field("20000101", 8) + field("001", 3) + first + last +
            field("0000", 4) + field("0000", 4) + field("20000101", 8) + field("20000101", 8);
  s.push_back(cTypeDigit);
  return s;  // 108 bytes
}
}  // namespace

CMfdDumpBuilder& CMfdDumpBuilder::Gen3Header(char cTypeDigit, int iFirstCoo, int iLastCoo) {
  m_cLayout = cTypeDigit;
  // A layout other than '3' raises this flag; ConfigurationEvent lowers it again.
  m_bTablesNeedEvent = cTypeDigit != '3';
  Put(Gen3HeaderBytes(m_config, cTypeDigit, iFirstCoo, iLastCoo));
  return *this;
}

// Same length and fields as Gen3Header, with both COO fields zero and only the first two letters
// replaced, so the bytes start with SFVVB.
CMfdDumpBuilder& CMfdDumpBuilder::Gen3CacheHeader(char cTypeDigit) {
  Bytes s = Gen3HeaderBytes(m_config, cTypeDigit, 0, 0);
  s[0] = 'S';
  s[1] = 'F';
  m_cLayout = cTypeDigit;
  m_bTablesNeedEvent = cTypeDigit != '3';
  Put(s);
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::DayTrailer(bool bRight) {
  int64_t llGt = m_totals.llGt;
  int iCoo = m_counters.iCoo;
  // Gives a COO that differs from the real one but stays in range: 42 becomes 43 and 999999
  // becomes 1. The GT stays right, so only the COO is off.
  if (!bRight) iCoo = iCoo % 999999 + 1;
  char others[128];
  std::snprintf(others, sizeof others, "%06d%06d%06d%06d%06d%06d", m_counters.iCrz, m_counters.iCro,
                m_counters.iGnf, m_counters.iCcf, m_counters.iGrg, m_counters.iCdc);
  Put(MfdDayTrailer(llGt, iCoo, others));
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::TextTables(const std::vector<stTextEntry>& longTable,
                                             const std::vector<stTextEntry>& shortTable,
                                             bool bLongOnly, std::string_view unreadTwo) {
  auto entries = [](const std::vector<stTextEntry>& table) {
    Bytes s;
    // Texts go out as stored, without code page conversion. Key 5 with text "AB" takes 2 + 2 + 1 =
    // 5 bytes.
    for (const auto& e : table) s += MfdLe(e.usKey, 2) + e.sText + Bytes(1, '\0');
    return s;
  };
  Bytes sLong = entries(longTable);
  Put(sLong);
  // The length follows its table and counts the entries only, not its own four bytes. An empty
  // table still writes a length of 0.
  Put(MfdLe(sLong.size(), 4));
  if (!bLongOnly) {
    Bytes two(unreadTwo.substr(0, 2));
    two.resize(2, '\0');
    Put(two);
    Bytes sShort = entries(shortTable);
    Put(sShort);
    Put(MfdLe(sShort.size(), 4));
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::KeyedTextTables(bool bLongOnly) {
  return TextTables(m_longTexts, m_shortTexts, bLongOnly);
}

CMfdDumpBuilder& CMfdDumpBuilder::Gen3Trailer(bool bLongOnly) {
  constexpr size_t kTrailer = 404, kTrailerLongOnly = 674;
  Bytes s(bLongOnly ? kTrailerLongOnly : kTrailer, '\0');
  // The pattern that closes the printer's own whole dumps, then zeros.
  static constexpr char kPattern[] = "\xFF\xFF\0\0\0\0\xFF\xFF\0\0\0\0";
  // The pattern contains NULs, so its length is given as a number; a copy that stopped at the
  // first NUL would take only two bytes.
  std::memcpy(s.data(), kPattern, 12);
  Put(s);
  return *this;
}

// --- Identification ---

CMfdDumpBuilder& CMfdDumpBuilder::EcfIdentification(stMfdStamp stamp) {
  const stMfdConfig& c = m_config;
  Template(kDocEcfId);
  // Taken behind the template, so the recorded span covers only the record's body.
  const uint64_t llBody = Size();
  if (!Gen3()) {
    Put(MfdText(c.sMfdSerial));
    Put(Bytes(1, c.cMfdLetter));
    // A stamp template below 1169 and its three bytes (flags and a short time).
    Template(1160).Le(0, 3);
    // Here the seconds are a plain 4-byte count of the whole day, unlike the split form of
    // MfdShortTime.
    Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
    Put(MfdText(c.sSerial.substr(0, 20)));
    Put(MfdText(c.sModel) + MfdText(c.sBrand) + MfdText(c.sType));
    for (int v : c.version) Le(static_cast<uint8_t>(v), 1);
    Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
    Template(1160).Le(0, 3);
    Template(1160).Le(0, 3);
    m_iMovementDay = stamp.iDay;
  } else {
    Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
    Put(MfdText(c.sMfdSerial));
    Put(Bytes(1, c.cMfdLetter));
    Put(MfdText(c.sSerial.substr(0, 20)));
    Put(MfdText(c.sModel) + MfdText(c.sBrand) + MfdText(c.sType));
    for (int v : c.version) Le(static_cast<uint8_t>(v), 1);
    Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
  }
  AddSpan(eMfdSpan::kEcfIdentification, llBody);
  if (m_bKeepLedger) {
    stLedgerDocument d;
    d.iKind = kDocEcfId;
    d.iStartDay = d.iEndDay = stamp.iDay;
    d.iStartSeconds = d.iEndSeconds = stamp.iSeconds;
    d.counters = m_counters;
    m_ledger.documents.push_back(d);
  }
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::UserIdentification(stMfdStamp stamp) {
  const stMfdConfig& c = m_config;
  Template(kDocUserId);
  const uint64_t llBody = Size();
  Le(static_cast<uint16_t>(stamp.iDay), 2).Le(static_cast<uint32_t>(stamp.iSeconds), 4);
  Put(MfdText(c.sCnpj) + MfdText(c.sIe) + MfdText(c.sIm) + MfdText(c.sGtWord));
  Le(static_cast<uint8_t>(c.iQuantityDecimals), 1).Le(static_cast<uint8_t>(c.iPriceDecimals), 1);
  if (!Gen3()) {
    // Versions above 1.70 (and an unknown version 0) carry the user number.
    const int iVersion = 100 * c.version[0] + 10 * c.version[1] + c.version[2];
    // Version {1, 7, 1} computes to 171 and writes the number; {1, 7, 0} computes to 170 and
    // leaves it out.
    if (iVersion > 170 || iVersion == 0) Le(c.usUserNumber, 2);
    Template(1161).Le(0, 3);
  } else {
    Le(c.usUserNumber, 2);
  }
  AddSpan(eMfdSpan::kUserIdentification, llBody);
  // Set in both generations; ConfigurationBlock writes this day and ConfigurationEvent records it
  // in the ledger.
  m_iMovementDay = stamp.iDay;
  if (m_bKeepLedger) {
    stLedgerDocument d;
    d.iKind = kDocUserId;
    d.iStartDay = d.iEndDay = stamp.iDay;
    d.iStartSeconds = d.iEndSeconds = stamp.iSeconds;
    d.counters = m_counters;
    m_ledger.documents.push_back(d);
  }
  return *this;
}

// --- Configuration block ---

CMfdDumpBuilder& CMfdDumpBuilder::ConfigurationBlock(bool bForReduction) {
  const stMfdConfig& c = m_config;
  const bool g3 = Gen3();
  Template(kCfgVersion);
  for (int v : c.version) Le(static_cast<uint8_t>(v), 1);
  Le(static_cast<uint16_t>(m_iMovementDay), 2).Le(0, 4);
  Template(kCfgMfdSerial).Text(c.sMfdSerial);
  Template(kCfgAdditionalMf).Raw(Bytes(1, c.cAdditionalMf));
  constexpr int64_t kGtSplit = 100000000000000LL;  // 10^14
  // The quotient goes into two bytes and the remainder into eight: a GT of 250000000000000 is
  // written as 2 and 50000000000000.
  Template(kCfgGt).Le(static_cast<uint64_t>(m_totals.llGt / kGtSplit), 2)
      .Le(static_cast<uint64_t>(m_totals.llGt % kGtSplit), 8);

  // Counters in the generation's own convention.
  const uint64_t llCounters = Size();
  Template(kCfgCounters);
  const stLedgerCounters& k = m_counters;
  const int iMade = k.iCrz - 1;
  if (!g3) {
    // The COO of the document that carries the block, and the reductions made so far.
    const int iCoo = k.iCoo >= 999999 ? 1 : k.iCoo + 1;
    bool bFixedCoo = false;
    if (m_iHeaderVersion >= 2) {
      Raw(Bytes(1, static_cast<char>('0' + c.iLayoutDigit)));
      bFixedCoo = c.iLayoutDigit == 0;
    }
    // Layout digit 0 switches only the COO to three plain big-endian bytes; the other counters
    // keep the width form. A COO of 300 is 00 01 2C when fixed, otherwise 81 2C.
    if (bFixedCoo) {
      Raw(Bytes{static_cast<char>(iCoo >> 16), static_cast<char>((iCoo >> 8) & 0xFF),
                static_cast<char>(iCoo & 0xFF)});
    } else {
      Raw(MfdWidthCounter(iCoo));
    }
    for (int v : {iMade, k.iCro, k.iGnf, k.iCcf, k.iGrg, k.iCfd}) Raw(MfdWidthCounter(v));
  } else {
    // The previous COO; a reduction's block carries the reduction it closes.
    const int iCrz = bForReduction ? k.iCrz : iMade;
    const std::pair<int, int> fields[] = {{k.iCoo, 3}, {iCrz, 3}, {k.iCro, 2}, {k.iGnf, 3},
                                          {k.iCcf, 3}, {k.iGrg, 3}, {k.iCfd, 3}, {k.iCdc, 2},
                                          {k.iNcn, 2}, {k.iCfc, 2}};
    for (auto [v, n] : fields) Le(static_cast<uint32_t>(v), n);
    // The block clears the counters it does not carry but the first COO of the day.
    m_counters.iCer = 0;
    m_counters.iLastDocCoo = 0;
  }
  AddSpan(eMfdSpan::kCounters, llCounters);

  // Tax rates.
  Template(kCfgRates);
  // The default generation writes as many rates as there are, ended by a NUL in place of a letter.
  // Generation 3 has no end mark and relies on fixed slots.
  if (!g3) {
    for (const auto& r : c.rates) Raw(Bytes(1, r.cLetter)).Le(static_cast<uint16_t>(r.iRate), 2);
    Raw(Bytes(1, '\0'));
  } else {
    constexpr size_t kRates3 = 18;
    Bytes letters(kRates3, '\0');
    Bytes rates, amounts;
    for (size_t i = 0; i < kRates3; ++i) {
      if (i < c.rates.size()) letters[i] = c.rates[i].cLetter;
      rates += MfdLe(i < c.rates.size() ? c.rates[i].iRate : 0, 2);
      amounts += MfdLe(static_cast<uint64_t>(i < 20 ? m_totals.running[i] : 0), 6);
    }
    // The zero bytes behind each group fill it up to 20 slots: 2 letters, 2 rates of two bytes and
    // 2 amounts of six. Rates beyond the 18th are not written.
    Raw(letters).Raw(Bytes(2, '\0')).Raw(rates).Raw(Bytes(4, '\0')).Raw(amounts).Raw(Bytes(12, '\0'));
  }

  // Payment means, totalizers, reports.
  constexpr size_t kEntries = 20;
  auto name = [](const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); };
  Template(kCfgMeans);
  if (!g3) {
    Le(c.means.size(), 1);
    // Always 20 characters, however many means exist; the names that follow are as many as the
    // count byte says.
    Bytes linked(kEntries, '0');
    for (size_t i = 0; i < kEntries && i < c.meansLinked.size(); ++i) if (c.meansLinked[i]) linked[i] = '1';
    Raw(linked);
    for (const auto& n : c.means) Text(n);
  } else {
    uint8_t flags[3] = {0, 0, 0};
    // Starts at the second entry, as the first has no bit. With only the third entry linked, bit
    // is 1 and the bytes are 40 00 00.
    for (size_t i = 1; i < kEntries && i < c.meansLinked.size(); ++i) {
      if (!c.meansLinked[i]) continue;
      const size_t bit = i - 1;  // entry 2 is bit 7 of the first byte
      flags[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
    Raw(Bytes(reinterpret_cast<const char*>(flags), 3));
    for (size_t i = 0; i < kEntries; ++i) Text(name(c.means, i));
  }
  Template(kCfgTotalizers);
  if (!g3) Le(c.totalizers.size(), 1);
  {
    uint8_t kinds[5] = {0, 0, 0, 0, 0};
    for (size_t i = 0; i < kEntries && i < c.totalizerKinds.size(); ++i)
      kinds[i / 4] |= static_cast<uint8_t>((c.totalizerKinds[i] & 3) << (6 - 2 * (i % 4)));
    Raw(Bytes(reinterpret_cast<const char*>(kinds), 5));
  }
  if (!g3) for (const auto& n : c.totalizers) Text(n);
  else for (size_t i = 0; i < kEntries; ++i) Text(name(c.totalizers, i));
  Template(kCfgReports);
  if (!g3) {
    Le(c.reports.size(), 1);
    for (const auto& n : c.reports) Text(n);
    Template(kReportCounts);
    for (size_t i = 0; i < kEntries; ++i) {
      char digits[8];
      // Counts are written as four ASCII digits; the modulo keeps a larger count from widening the
      // field and shifting what follows.
      std::snprintf(digits, sizeof digits, "%04d", m_totals.reportCounts[i] % 10000);
      Raw(digits);
    }
  } else {
    for (size_t i = 0; i < kEntries; ++i) Text(name(c.reports, i));
  }

  Template(kCfgDaylight).Le(c.bDaylightSaving ? 1 : 0, 1);
  Template(kCfgCompany);
  for (const auto& line : c.company) Text(line);
  Le(c.bIssDiscount ? 1 : 0, 1);
  Text(c.sEcfNumber).Text(c.sStoreNumber);
  if (g3) Text(c.sThirdText);
  Template(kCfgOperator).Text(c.sOperator);
  Template(kCfg1897).Le(0, 1);
  Template(kCfgMemory).Le(c.ucMemoryByte, 1);
  if (g3) {
    Template(kCfg1901).Le(c.ucValue1901, 1);
    // Bit 0 marks three price decimals, bit 1 three quantity decimals, bit 2 rounding. The default
    // configuration, with 3 quantity and 2 price decimals, gives 2.
    Template(kCfgDecimals)
        .Le((c.iPriceDecimals == 3 ? 1 : 0) | (c.iQuantityDecimals == 3 ? 2 : 0) | (c.bRounding ? 4 : 0), 1);
    if (c.bIssDiscount) Template(kCfgIm).Text(c.sIm);
    const stLedgerTotals& t = m_totals;
    // The position in this array is the position in the dump, so the order must not change. Each
    // value takes six bytes, 108 in all.
    const int64_t dayTotals[18] = {t.llGross, t.llCanT, t.llDt, t.llAt, t.llIss, t.llCanS,
                                   t.llDs, t.llAs, t.llNfCancellations, t.llNfDiscounts,
                                   t.llNfSurcharges, t.running[20], t.running[21], t.running[22],
                                   t.running[23], t.running[24], t.running[25], t.llChange};
    Template(kCfgDayTotals);
    for (int64_t v : dayTotals) Le(static_cast<uint64_t>(v), 6);
    Template(kCfgMeansAmounts);
    for (int64_t v : t.means) Le(static_cast<uint64_t>(v), 6);
    Template(kCfgTotalizerAmounts);
    for (int v : t.totalizerUses) Le(static_cast<uint32_t>(v), 2);
    for (int64_t v : t.totalizers) Le(static_cast<uint64_t>(v), 6);
    Template(kCfgReportCounts);
    for (int v : t.reportCounts) Le(static_cast<uint32_t>(v), 2);
    Template(kCfgMovement).Le(static_cast<uint16_t>(m_iMovementDay), 2).Le(0, 4);
    Template(kCfgTrailer).Le(c.ucTrailerByte, 1);
  }
  // A 4-byte field holding a NUL-terminated text.
  Template(kCfg1878).Raw(Bytes("V1\0\0", 4));
  return *this;
}

CMfdDumpBuilder& CMfdDumpBuilder::ConfigurationEvent(uint16_t usEnd) {
  Template(kDocConfigEvent);
  // Written before the counter steps: the generation 3 block carries the previous COO, so stepping
  // first would put this event's own number into it.
  ConfigurationBlock();
  Template(usEnd);
  // The event uses up a COO, wrapping from 999999 to 1. The ledger entry below copies the counters
  // after this step and so shows the event's own number.
  m_counters.iCoo = m_counters.iCoo >= 999999 ? 1 : m_counters.iCoo + 1;
  m_bTablesNeedEvent = false;
  if (m_bKeepLedger) {
    stLedgerDocument d;
    d.iKind = kDocConfigEvent;
    d.iStartDay = d.iEndDay = m_iMovementDay;
    d.counters = m_counters;
    m_ledger.documents.push_back(d);
  }
  return *this;
}

}  // namespace norvane::test
