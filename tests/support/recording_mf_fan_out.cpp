/*
 * Turns each reading call into one recorded entry: Begin takes the call's name, one helper takes
 * each argument in parameter order, and End closes it. The helpers carry no argument names, so
 * their order is what gives each value its meaning. Begin, the helpers and End work on the same
 * object, so an entry has to be finished before the next is begun. Texts go in with the greatest
 * length expected of them, structures go through Record or KeepBlock, and document kinds are
 * checked on the way. None of the methods here calls a base implementation.
 */
#include "support/recording_mf_fan_out.h"

#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane::test {

namespace {

// Widest texts a feeder can build: a 21-byte record text, an int32 or an int64 in decimal.
constexpr size_t kRecordText = 20, kInt32Text = 11, kInt64Text = 20;

}  // namespace

// Shared by the headers and sections that carry a document kind. It has to run between Begin and
// End, at the kind's own place among the arguments.
void CRecordingMfFanOut::Kind(int32_t iKind) {
  // The value is written before it is checked, so a wrong kind is handed to the entry as well as
  // reported. A kind of 3, for example, goes through Int and then fails with "document kind 3 is
  // not the reading's".
  Int(iKind);
  if (iKind != 4) Fail("document kind " + std::to_string(iKind) + " is not the reading's");
}

// ---- Shared state ----

void CRecordingMfFanOut::SetMfSerialNumber(const char* szSerial) {
  // Besides recording the call, this keeps the serial in m_sSerial, replacing whatever an earlier
  // call left there.
  Begin("SetMfSerialNumber");
  Text(szSerial, kRecordText);
  End();
  // A null serial is stored as an empty string. Otherwise strnlen stops at 20 characters, so a
  // text with no terminator in that range is not read further: 25 characters would be stored as
  // the first 20, and a shorter serial is stored whole.
  m_sSerial.assign(szSerial ? szSerial : "", szSerial ? strnlen(szSerial, kRecordText) : 0);
}

// ---- Ato COTEPE ----

void CRecordingMfFanOut::CtpSetEcfIdentification(const stCtpIdentRecord& ident) {
  // The identification is recorded as one structure argument, so the entry has a single value
  // after the name.
  Begin("CtpSetEcfIdentification");
  Record(ident);
  End();
}

void CRecordingMfFanOut::CtpSetTaxpayer(const stCtpTaxpayerRecord& taxpayer) {
  Begin("CtpSetTaxpayer");
  Record(taxpayer);
  End();
}

void CRecordingMfFanOut::CtpSetUserNumber(const char* szUserNumber) {
  Begin("CtpSetUserNumber");
  // The user number arrives as decimal text. Eleven characters are enough for the longest int32
  // value, -2147483648, including its sign.
  Text(szUserNumber, kInt32Text);
  End();
}

void CRecordingMfFanOut::CtpE04(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szUserNumber, const char* szDate, const char* szTime,
                                const char* szCnpj, const char* szIe, const char* szCro,
                                const char* szGrandTotal) {
  Begin("CtpE04");
  Text(szSerial, kRecordText);
  // The letter is a uint8_t and goes through Int, so it is handed over as a numeric code, 65 for
  // 'A', and not as a character.
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szUserNumber, kInt32Text);
  Text(szDate, 8);
  Text(szTime, 6);
  Text(szCnpj, kRecordText);
  Text(szIe, kRecordText);
  Text(szCro, kInt32Text);
  // The grand total is int64 text, so its bound is 20 characters, the length of
  // -9223372036854775808. The int32 bound of 11 would be too short for large totals.
  Text(szGrandTotal, kInt64Text);
  End();
}

void CRecordingMfFanOut::CtpE05(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szCnpj, const char* szDate, const char* szTime,
                                const char* szCodingWord) {
  Begin("CtpE05");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCnpj, kRecordText);
  Text(szDate, 8);
  Text(szTime, 6);
  // The coding word has a bound of its own, 10, unlike the neighbouring texts that use the 20
  // characters of a record text.
  Text(szCodingWord, 10);
  End();
}

void CRecordingMfFanOut::CtpE06(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szCnpj, const char* szDate, const char* szTime,
                                const char* szSymbol) {
  Begin("CtpE06");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCnpj, kRecordText);
  Text(szDate, 8);
  Text(szTime, 6);
  // This is the only argument that differs in kind from the previous record: a symbol with the
  // full record bound in place of the coding word's 10.
  Text(szSymbol, kRecordText);
  End();
}

void CRecordingMfFanOut::CtpE07(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szVersion, const char* szDate) {
  Begin("CtpE07");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  // The version is limited to 10 characters, and the date that follows it to 8; this record has no
  // time.
  Text(szVersion, 10);
  Text(szDate, 8);
  End();
}

void CRecordingMfFanOut::CtpE08(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szCnpj, const char* szDeviceSerial) {
  Begin("CtpE08");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCnpj, kRecordText);
  Text(szDeviceSerial, kRecordText);
  End();
}

void CRecordingMfFanOut::CtpE09(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szCro, const char* szDate, const char* szTime,
                                char cIndicator) {
  Begin("CtpE09");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCro, kInt32Text);
  Text(szDate, 8);
  Text(szTime, 6);
  // The indicator is a char and goes through Char, while the letter earlier in the same entry goes
  // through Int.
  Char(cIndicator);
  End();
}

void CRecordingMfFanOut::CtpE09Ext(const char* szSerial, uint8_t bLetter, const char* szModel,
                                   const char* szCro, const char* szDate, const char* szTime, char cType,
                                   char cSecond, const char* szCrz, const char* szCoo) {
  // Has its own name in the entry, so it cannot be mistaken for the shorter CtpE09. It shares the
  // first six arguments, then adds a second character and the two counters as int32 texts.
  Begin("CtpE09Ext");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCro, kInt32Text);
  Text(szDate, 8);
  Text(szTime, 6);
  Char(cType);
  Char(cSecond);
  Text(szCrz, kInt32Text);
  Text(szCoo, kInt32Text);
  End();
}

void CRecordingMfFanOut::CtpE10(const char* szSerial, uint8_t bLetter, const char* szModel,
                                const char* szCfd, const char* szDate, const char* szFirstCoo,
                                const char* szLastCoo, const char* szCnpj) {
  Begin("CtpE10");
  Text(szSerial, kRecordText);
  Int(bLetter);
  Text(szModel, kRecordText);
  Text(szCfd, kInt32Text);
  Text(szDate, 8);
  // First and last COO are both const char* with the same bound, so exchanging them would compile
  // and show only in the recorded order.
  Text(szFirstCoo, kInt32Text);
  Text(szLastCoo, kInt32Text);
  Text(szCnpj, kRecordText);
  End();
}

void CRecordingMfFanOut::CtpE11(const stCtpCounters& counters) {
  Begin("CtpE11");
  Record(counters);
  End();
}

// Day and CRZ are recorded as integers ahead of the structure. The PAF counterpart takes the same
// structure type, so only the name separates the two entries.
void CRecordingMfFanOut::CtpStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  Begin("CtpStoreReduction");
  Int(iDay);
  Int(iCrz);
  Record(reduction);
  End();
}

void CRecordingMfFanOut::CtpTrackPeriod(int32_t iDay, const char* szDate, int32_t iCrz) {
  Begin("CtpTrackPeriod");
  Int(iDay);
  // The date text stands between the two integers, following the parameter order.
  Text(szDate, 8);
  Int(iCrz);
  End();
}

// Here the CRZ is text, bounded as an int32, whereas CtpStoreReduction receives it as an integer.
// The name is held to 7 characters and the value to the int64 bound.
void CRecordingMfFanOut::CtpStoreTotaliser(const char* szCrz, const char* szName, const char* szValue) {
  Begin("CtpStoreTotaliser");
  Text(szCrz, kInt32Text);
  Text(szName, 7);
  Text(szValue, kInt64Text);
  End();
}

// Takes no letter, so the model directly follows the serial, unlike in the CtpE04 to CtpE10
// records.
void CRecordingMfFanOut::CtpE22(const char* szSerial, const char* szModel, const char* szNumber,
                                const char* szDate) {
  Begin("CtpE22");
  Text(szSerial, kRecordText);
  Text(szModel, kRecordText);
  Text(szNumber, kInt32Text);
  Text(szDate, 8);
  End();
}

// ---- Sintegra and PAF-ECF ----

void CRecordingMfFanOut::Sin60A(int32_t iDay, int32_t iCrz, const char* szCode, int64_t llValue) {
  Begin("Sin60A");
  Int(iDay);
  Int(iCrz);
  Text(szCode, 4);
  // The value is passed as a 64-bit integer, not as text like the totaliser values, so no length
  // bound applies. Only the code has one, of 4.
  Int(llValue);
  End();
}

void CRecordingMfFanOut::PafSetEcfIdentification(const stPafIdentRecord& ident) {
  Begin("PafSetEcfIdentification");
  Record(ident);
  End();
}

void CRecordingMfFanOut::PafStoreReduction(int32_t iDay, int32_t iCrz, const stCtpReductionRecord& reduction) {
  Begin("PafStoreReduction");
  Int(iDay);
  Int(iCrz);
  Record(reduction);
  End();
}

void CRecordingMfFanOut::PafStoreTotaliser(const char* szCrz, const char* szName, const char* szValue) {
  Begin("PafStoreTotaliser");
  Text(szCrz, kInt32Text);
  Text(szName, 7);
  Text(szValue, kInt64Text);
  End();
}

// ---- Reading sections ----

void CRecordingMfFanOut::MirrorLmfHeader(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf,
                                         int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) {
  Begin("MirrorLmfHeader");
  Kind(iKind);
  // The two unused arguments are recorded too, so the entry shows the full parameter list. The
  // braced list fixes the order, and its elements must share one type for the loop to compile.
  for (int32_t i : {iUnused1, iUnused2, iGnf, iCrz, iCro, iCfd, iSimplified}) Int(i);
  End();
}

void CRecordingMfFanOut::MirrorLmfHeaderC(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf,
                                          int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iCancelled,
                                          int32_t iAttempts, int32_t iSimplified) {
  Begin("MirrorLmfHeaderC");
  Kind(iKind);
  // Nine values follow the kind here, against seven in the plain header: the cancelled and
  // attempts counts come just before iSimplified.
  for (int32_t i : {iUnused1, iUnused2, iGnf, iCrz, iCro, iCfd, iCancelled, iAttempts, iSimplified}) Int(i);
  End();
}

void CRecordingMfFanOut::XmlLmfHeader(int32_t iKind, int32_t iUnused1, int32_t iUnused2, int32_t iGnf,
                                      int32_t iCrz, int32_t iCro, int32_t iCfd, int32_t iSimplified) {
  Begin("XmlLmfHeader");
  Kind(iKind);
  for (int32_t i : {iUnused1, iUnused2, iGnf, iCrz, iCro, iCfd, iSimplified}) Int(i);
  End();
}

// No kind is passed, so the check in Kind does not apply and both values are recorded as they
// come.
void CRecordingMfFanOut::MirrorLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  Begin("MirrorLmfReductionsHeader");
  Int(iUser);
  Int(iContinued);
  End();
}

void CRecordingMfFanOut::XmlLmfReductionsHeader(int32_t iUser, int32_t iContinued) {
  Begin("XmlLmfReductionsHeader");
  Int(iUser);
  Int(iContinued);
  End();
}

// A section with the kind first: "Name(4, #n)".
#define NORVANE_KIND_SECTION(NAME, TYPE)                            \
  void CRecordingMfFanOut::NAME(int32_t iKind, TYPE section) {      \
    Begin(#NAME);                                                    \
    Kind(iKind);                                                     \
    KeepBlock(section);                                              \
    End();                                                           \
  }
// A dated section: "Name(day, crz, 4, #n)".
#define NORVANE_DATED_SECTION(NAME, TYPE)                                                \
  void CRecordingMfFanOut::NAME(int32_t iDay, int32_t iCrz, int32_t iKind, TYPE section) { \
    Begin(#NAME);                                                                         \
    Int(iDay);                                                                            \
    Int(iCrz);                                                                            \
    Kind(iKind);                                                                          \
    KeepBlock(section);                                                                   \
    End();                                                                                \
  }

// The stringised name is the same for both overloads, so a plain and a C structure give entries
// that differ only in the kept block. In the dated form day and CRZ are written before the kind is
// checked. The mirror totals take a non-const reference where the XML ones take a const one.
NORVANE_KIND_SECTION(MirrorLmfRestarts, const stLmfRestarts&)
NORVANE_KIND_SECTION(MirrorLmfRestarts, const stLmfRestartsC&)
NORVANE_KIND_SECTION(MirrorLmfDetailTapes, const stLmfDetailTapes&)
NORVANE_KIND_SECTION(MirrorLmfGeneralData, const stLmfGeneralData&)
NORVANE_KIND_SECTION(MirrorLmfPeriodTotal, stLmfPeriodTotal&)
NORVANE_KIND_SECTION(MirrorLmfPeriodTotal, stLmfPeriodTotalC&)
NORVANE_KIND_SECTION(XmlLmfRestarts, const stLmfRestarts&)
NORVANE_KIND_SECTION(XmlLmfRestarts, const stLmfRestartsC&)
NORVANE_KIND_SECTION(XmlLmfDetailTapes, const stLmfDetailTapes&)
NORVANE_KIND_SECTION(XmlLmfGeneralData, const stLmfGeneralData&)
NORVANE_KIND_SECTION(XmlLmfPeriodTotal, const stLmfPeriodTotal&)
NORVANE_KIND_SECTION(XmlLmfPeriodTotal, const stLmfPeriodTotalC&)
NORVANE_DATED_SECTION(MirrorLmfReduction, const stLmfReduction&)
NORVANE_DATED_SECTION(MirrorLmfReduction, const stLmfReductionC&)
NORVANE_DATED_SECTION(MirrorLmfMonthTotal, stLmfMonthTotal&)
NORVANE_DATED_SECTION(MirrorLmfMonthTotal, stLmfMonthTotalC&)
NORVANE_DATED_SECTION(XmlLmfReduction, const stLmfReduction&)
NORVANE_DATED_SECTION(XmlLmfReduction, const stLmfReductionC&)
NORVANE_DATED_SECTION(XmlLmfMonthTotal, const stLmfMonthTotal&)
NORVANE_DATED_SECTION(XmlLmfMonthTotal, const stLmfMonthTotalC&)

#undef NORVANE_KIND_SECTION
#undef NORVANE_DATED_SECTION

// The users list is kept as its whole array.
using LmfUsers = stLmfUser[kLmfUsers];

// Written out by hand because a reference to an array cannot be spelled as the macro's type
// followed by a name. The parameter fixes the length at kLmfUsers, so an array of another size
// does not compile.
void CRecordingMfFanOut::MirrorLmfUsers(int32_t iKind, const stLmfUser (&aUsers)[kLmfUsers]) {
  Begin("MirrorLmfUsers");
  Kind(iKind);
  KeepBlock<LmfUsers>(aUsers);
  End();
}

void CRecordingMfFanOut::XmlLmfUsers(int32_t iKind, const stLmfUser (&aUsers)[kLmfUsers]) {
  Begin("XmlLmfUsers");
  Kind(iKind);
  // Naming the array type explicitly makes the block the whole kLmfUsers-element list, without
  // relying on argument deduction.
  KeepBlock<LmfUsers>(aUsers);
  End();
}

}  // namespace norvane::test
