// The day's identification and counters in the header, and the data the generation keeps in
// memory: PAF-ECF code, Sintegra company data, basic-software and user registration dates.
#include <cstdio>
#include <cstring>

#include "journal/fiscal_journal.h"

namespace norvane {

namespace {

// Turns a null pointer into an empty string, so the length checks and the formatting below never
// receive null.
const char* Text(const char* sz) { return sz != nullptr ? sz : ""; }

// "%N.Ns": at most N characters, blanks in front of a shorter text.
template <size_t N>
void FormatField(char (&szField)[N], const char* szText) {
  // Width and precision are both N - 1, which leaves room for the terminator. In a 7-byte field
  // "42" becomes four blanks and "42", while "1234567" is cut to "123456": an overlong text loses
  // its end, not its start. Null gives a field of blanks.
  std::snprintf(szField, N, "%*.*s", static_cast<int>(N - 1), static_cast<int>(N - 1),
                Text(szText));
}

// DDMMYYYY as YYYYMMDD; empty unless the text has exactly 8 characters.
void KeepDate(char (&szOut)[9], const char* szDDMMYYYY) {
  // Clearing all 9 bytes first leaves the result empty when the text is rejected, and supplies the
  // terminator that the three copies below do not write.
  std::memset(szOut, 0, sizeof szOut);
  // The limit of 9 is enough to tell 8 characters from a longer text without reading further. Null
  // counts as length 0 and returns here, before the copies use the raw pointer. Only the length is
  // checked, not that the characters are digits or a real date.
  if (strnlen(Text(szDDMMYYYY), 9) != 8) return;
  // Year, month and day are taken from offsets 4, 2 and 0: "31122024" gives "2024", then "12",
  // then "31", so "20241231".
  std::memcpy(szOut, szDDMMYYYY + 4, 4);
  std::memcpy(szOut + 4, szDDMMYYYY + 2, 2);
  std::memcpy(szOut + 6, szDDMMYYYY, 2);
}

// The text when it has exactly 6 characters, else empty.
void KeepSix(char (&szOut)[7], const char* szText) {
  std::memset(szOut, 0, sizeof szOut);
  if (strnlen(Text(szText), 7) == 6) std::memcpy(szOut, szText, 6);
}

}  // namespace

// ---- Data kept for the generation ----

int CFiscalJournal::iSetPafData(const char* const (&aszFields)[8]) {
  iOpenJournal();
  if (bRecordable()) {
    stJournalPafBlock& block = stPafBlock;
    // Starting from an empty block keeps anything from an earlier call out of the bytes encoded
    // below.
    block = stJournalPafBlock{};
    CopyText(block.szCnpj, sizeof block.szCnpj, aszFields[0]);
    CopyText(block.szIe, sizeof block.szIe, aszFields[1]);
    CopyText(block.szIm, sizeof block.szIm, aszFields[2]);
    CopyText(block.szCompanyName, sizeof block.szCompanyName, aszFields[3]);
    CopyText(block.szApplication, sizeof block.szApplication, aszFields[4]);
    CopyText(block.szVersion, sizeof block.szVersion, aszFields[5]);
    CopyText(block.szMd5, sizeof block.szMd5, aszFields[6]);
    CopyText(block.szRequirements, sizeof block.szRequirements, aszFields[7]);
    // The block is encoded into its fixed-size form and written at its own offset, so this method
    // needs no WriteHeader.
    uint8_t ab[kJournalPafBlockSize];
    EncodeJournalPafBlock(block, ab);
    bWriteAt(kJournalPafOffset, ab, sizeof ab);
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iSetPafCode(const char* szCode) {
  // A null or empty code leaves the one already kept in place.
  if (szCode != nullptr && szCode[0] != 0) CopyText(szPafCode, sizeof szPafCode, szCode);
  return 0;
}

// Changes memory only and does not open the journal. The whole block is replaced, and the fields
// are taken by position, so the caller's order must match the indexes below.
int CFiscalJournal::iSetSintegraData(const char* const (&aszFields)[11]) {
  stSintegraBlock& block = stSintegra;
  block = stSintegraBlock{};
  CopyText(block.szCompanyName, sizeof block.szCompanyName, aszFields[0]);
  CopyText(block.szStreet, sizeof block.szStreet, aszFields[1]);
  CopyText(block.szNumber, sizeof block.szNumber, aszFields[2]);
  CopyText(block.szComplement, sizeof block.szComplement, aszFields[3]);
  CopyText(block.szDistrict, sizeof block.szDistrict, aszFields[4]);
  CopyText(block.szCity, sizeof block.szCity, aszFields[5]);
  CopyText(block.szPostalCode, sizeof block.szPostalCode, aszFields[6]);
  CopyText(block.szState, sizeof block.szState, aszFields[7]);
  CopyText(block.szFax, sizeof block.szFax, aszFields[8]);
  CopyText(block.szPhone, sizeof block.szPhone, aszFields[9]);
  CopyText(block.szContact, sizeof block.szContact, aszFields[10]);
  return 0;
}

// Date and time are checked separately, so one may end up empty while the other is kept. A text of
// the wrong length erases the earlier value instead of preserving it.
void CFiscalJournal::SetSoftwareDateTime(const char* szDDMMYYYY, const char* szHHMMSS) {
  KeepDate(szSoftwareDate, szDDMMYYYY);
  KeepSix(szSoftwareTime, szHHMMSS);
}

void CFiscalJournal::SetUserDateTimes(const char* szDDMMYYYY, const char* szHHMMSS,
                                      const char* szCro) {
  KeepDate(szUserDate, szDDMMYYYY);
  KeepSix(szUserTime, szHHMMSS);
  KeepSix(szUserCro, szCro);
}

// ---- Day data ----

int CFiscalJournal::iWriteDayHeader(const char* const (&aszFields)[18]) {
  iOpenJournal();
  // stHeader is changed only once recording has begun, and CloseJournal runs either way. The
  // result is 0 even when nothing was recorded, so callers cannot learn that from it.
  if (bBeginRecording()) {
    stJournalHeader& h = stHeader;
    CopyText(h.szSerial, sizeof h.szSerial, aszFields[kDayHeaderSerial]);
    CopyText(h.szEcfType, sizeof h.szEcfType, aszFields[kDayHeaderEcfType]);
    CopyText(h.szBrand, sizeof h.szBrand, aszFields[kDayHeaderBrand]);
    CopyText(h.szModel, sizeof h.szModel, aszFields[kDayHeaderModel]);
    CopyText(h.szSbVersion, sizeof h.szSbVersion, aszFields[kDayHeaderSbVersion]);
    CopyText(h.szEcfNumber, sizeof h.szEcfNumber, aszFields[kDayHeaderEcfNumber]);
    CopyText(h.szCnpj, sizeof h.szCnpj, aszFields[kDayHeaderCnpj]);
    CopyText(h.szIe, sizeof h.szIe, aszFields[kDayHeaderIe]);
    CopyText(h.szCompanyName, sizeof h.szCompanyName, aszFields[kDayHeaderCompanyName]);
    CopyText(h.szAddress, sizeof h.szAddress, aszFields[kDayHeaderAddress]);
    CopyText(h.szUserDate, sizeof h.szUserDate, aszFields[kDayHeaderUserDate]);
    CopyText(h.szUserTime, sizeof h.szUserTime, aszFields[kDayHeaderUserTime]);
    CopyText(h.szCro, sizeof h.szCro, aszFields[kDayHeaderCro]);
    CopyText(h.szUserNumber, sizeof h.szUserNumber, aszFields[kDayHeaderUserNumber]);
    // Set to a blank on each call, not taken from the caller's fields.
    h.cAdditionalMf = ' ';
    WriteHeader();
  }
  CloseJournal();
  return 0;
}

// The date must already be in YYYYMMDD order; unlike KeepDate, nothing here reorders it or checks
// its length.
int CFiscalJournal::iSetDayDate(const char* szYYYYMMDD) {
  iOpenJournal();
  if (bBeginRecording()) {
    CopyText(stHeader.szDayDate, sizeof stHeader.szDayDate, szYYYYMMDD);
    WriteHeader();
  }
  CloseJournal();
  return 0;
}

int CFiscalJournal::iWriteRzTotals(const char* szGrandTotal, const char* szCro,
                                   const char* szGrossSales, const char* szCrz) {
  iOpenJournal();
  if (bBeginRecording()) {
    CopyText(stHeader.szGrandTotal, sizeof stHeader.szGrandTotal, szGrandTotal);
    CopyText(stHeader.szCro, sizeof stHeader.szCro, szCro);
    // Gross sales and CRZ are aligned to the right of their fields, whereas the grand total and
    // CRO above go in as given.
    FormatField(stHeader.szGrossSales, szGrossSales);
    FormatField(stHeader.szCrz, szCrz);
    WriteHeader();
  }
  CloseJournal();
  return 0;
}

// Stores the counters twice: in stCounters as given, before the journal is opened, and then in the
// header with blanks in front. The memory copy is therefore updated even when recording does not
// begin.
int CFiscalJournal::iWriteCounters(const char* const (&aszFields)[13]) {
  stJournalCounters& c = stCounters;
  CopyText(c.szCrz, sizeof c.szCrz, aszFields[kDayCounterCrz]);
  CopyText(c.szCro, sizeof c.szCro, aszFields[kDayCounterCro]);
  CopyText(c.szCoo, sizeof c.szCoo, aszFields[kDayCounterCoo]);
  CopyText(c.szGnf, sizeof c.szGnf, aszFields[kDayCounterGnf]);
  CopyText(c.szCcf, sizeof c.szCcf, aszFields[kDayCounterCcf]);
  CopyText(c.szCounter6, sizeof c.szCounter6, aszFields[kDayCounterSixth]);
  CopyText(c.szCounter7, sizeof c.szCounter7, aszFields[kDayCounterSeventh]);
  CopyText(c.szGrg, sizeof c.szGrg, aszFields[kDayCounterGrg]);
  CopyText(c.szCounter9, sizeof c.szCounter9, aszFields[kDayCounterNinth]);
  CopyText(c.szCfd, sizeof c.szCfd, aszFields[kDayCounterCfd]);
  CopyText(c.szGrandTotal, sizeof c.szGrandTotal, aszFields[kDayCounterGrandTotal]);
  CopyText(c.szDate, sizeof c.szDate, aszFields[kDayCounterDate]);
  CopyText(c.szTime, sizeof c.szTime, aszFields[kDayCounterTime]);
  iOpenJournal();
  if (bBeginRecording()) {
    stJournalHeader& h = stHeader;
    FormatField(h.szCrz, aszFields[kDayCounterCrz]);
    FormatField(h.szCro, aszFields[kDayCounterCro]);
    FormatField(h.szCoo, aszFields[kDayCounterCoo]);
    FormatField(h.szGnf, aszFields[kDayCounterGnf]);
    FormatField(h.szCcf, aszFields[kDayCounterCcf]);
    FormatField(h.szCounter6, aszFields[kDayCounterSixth]);
    FormatField(h.szCounter7, aszFields[kDayCounterSeventh]);
    FormatField(h.szGrg, aszFields[kDayCounterGrg]);
    FormatField(h.szCounter9, aszFields[kDayCounterNinth]);
    FormatField(h.szCfd, aszFields[kDayCounterCfd]);
    FormatField(h.szGrandTotal, aszFields[kDayCounterGrandTotal]);
    FormatField(h.szCountersDate, aszFields[kDayCounterDate]);
    FormatField(h.szCountersTime, aszFields[kDayCounterTime]);
    WriteHeader();
  }
  CloseJournal();
  return 0;
}

// Works in the opposite direction to iWriteCounters, replacing stCounters with the header's
// values. ReadHeader comes first so that the copy is made from what it loads. Counters that
// iWriteCounters padded come from the header in that padded form.
int CFiscalJournal::iSnapshotCounters() {
  ReadHeader();
  const stJournalHeader& h = stHeader;
  stJournalCounters& c = stCounters;
  CopyText(c.szCrz, sizeof c.szCrz, h.szCrz);
  CopyText(c.szCro, sizeof c.szCro, h.szCro);
  CopyText(c.szCoo, sizeof c.szCoo, h.szCoo);
  CopyText(c.szGnf, sizeof c.szGnf, h.szGnf);
  CopyText(c.szCcf, sizeof c.szCcf, h.szCcf);
  CopyText(c.szCounter6, sizeof c.szCounter6, h.szCounter6);
  CopyText(c.szCounter7, sizeof c.szCounter7, h.szCounter7);
  CopyText(c.szGrg, sizeof c.szGrg, h.szGrg);
  CopyText(c.szCounter9, sizeof c.szCounter9, h.szCounter9);
  CopyText(c.szCfd, sizeof c.szCfd, h.szCfd);
  CopyText(c.szGrandTotal, sizeof c.szGrandTotal, h.szGrandTotal);
  // This is the date stored with the counters, not the szDayDate that iSetDayDate sets.
  CopyText(c.szDate, sizeof c.szDate, h.szCountersDate);
  CopyText(c.szTime, sizeof c.szTime, h.szCountersTime);
  return 0;
}

// Records the number as the expected CRZ and leaves the header's szCrz text untouched.
int CFiscalJournal::iSetRzNumber(int32_t iNumber) {
  iOpenJournal();
  if (bBeginRecording()) {
    stHeader.iExpectedCrz = iNumber;
    WriteHeader();
  }
  CloseJournal();
  return 0;
}

}  // namespace norvane
