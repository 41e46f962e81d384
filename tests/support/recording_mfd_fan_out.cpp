/*
 * Answers the range query and holds the argument checks of the detail-tape recorder. An operation
 * opens its line with Begin, adds its arguments one by one and closes it with End; Bit, EventBit
 * and ItemNumber print a number and then judge it. The Block overloads work the other way round:
 * they check the text slots or the lists of a record first and then pass it to KeepBlock. A broken
 * rule goes to Fail with a text that names the field or list.
 */
#include "support/recording_mfd_fan_out.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace norvane::test {

namespace {

// Bits of the document kinds 0 to 8.
constexpr int32_t kDocumentBits[] = {8, 1, 64, 16, 32, 2, 1, 128, 4};

// Compares whole values, not masks, so 64 is found but 3, a mix of two known bits, is not, and
// neither is 0. Kinds 1 and 6 share the bit 1, so a bit does not always identify one kind.
bool bDocumentBit(int32_t iBit) {
  for (int32_t iKnown : kDocumentBits) {
    if (iBit == iKnown) return true;
  }
  return false;
}

// A list that ends at its first empty entry: no entry after it may hold anything.
template <class IsEmpty>
bool bPacked(size_t nEntries, IsEmpty bIsEmpty) {
  // The first loop stops at the first empty entry and the second demands that the rest are empty
  // too. With entries 5, 7, empty, empty the result is true; with 5, empty, 7 the walk stops at
  // index 1 and index 2 makes it false. A full list and a list of length zero both pass.
  size_t i = 0;
  while (i < nEntries && !bIsEmpty(i)) ++i;
  for (; i < nEntries; ++i) {
    if (!bIsEmpty(i)) return false;
  }
  return true;
}

template <size_t N>
bool bEmptySlot(const char (&acSlot)[N]) {
  return acSlot[0] == '\0';
}

}  // namespace

// Hands out the three public fields a test has set and returns 0. No line is recorded for the
// query.
int CRecordingMfdFanOut::iGetRange(int32_t& iStart, int32_t& iEnd, int32_t& iKind) {
  iStart = iRangeStart;
  iEnd = iRangeEnd;
  iKind = iRangeKind;
  return 0;
}

void CRecordingMfdFanOut::SpedC460(int32_t iDay, int32_t iCrz) {
  Begin("SpedC460");
  Int(iDay);
  Int(iCrz);
  End();
}

void CRecordingMfdFanOut::Bit(int32_t iBit) {
  Int(iBit);
  if (!bDocumentBit(iBit)) Fail("document bit " + std::to_string(iBit) + " is not a document kind's");
}

// Differs from Bit in one value: 0 passes here and fails there.
void CRecordingMfdFanOut::EventBit(int32_t iBit) {
  Int(iBit);
  if (iBit != 0 && !bDocumentBit(iBit)) Fail("event bit " + std::to_string(iBit) + " is not a document kind's");
}

// The table size itself is excluded. With a table of 1000 the numbers 1 to 999 pass, while 0 and
// 1000 fail; a table of 1001 admits 1000 as well.
void CRecordingMfdFanOut::ItemNumber(int32_t iItem) {
  Int(iItem);
  if (iItem < 1 || iItem >= m_iItemTable) {
    Fail("item " + std::to_string(iItem) + " outside the item table of " + std::to_string(m_iItemTable));
  }
}

// The search is bounded by the slot size, because a string function would run on past a slot that
// has no terminator.
void CRecordingMfdFanOut::CheckSlot(const char* pSlot, size_t nSize, const char* szField) {
  if (!std::memchr(pSlot, 0, nSize)) Fail(std::string(szField) + " has no terminator in its slot");
}

void CRecordingMfdFanOut::Block(const stMirrorDocIdA& b) {
  for (const auto& line : b.szCompanyLine) CheckSlot(line, "company line");
  CheckSlot(b.szCnpj, "CNPJ");
  CheckSlot(b.szIe, "IE");
  CheckSlot(b.szIm, "IM");
  CheckSlot(b.szEcfNumber, "ECF number");
  CheckSlot(b.szStoreNumber, "store number");
  KeepBlock(b);
}

void CRecordingMfdFanOut::Block(const stMirrorDocIdB& b) {
  for (const auto& line : b.szCompanyLine) CheckSlot(line, "company line");
  CheckSlot(b.szCnpj, "CNPJ");
  CheckSlot(b.szIe, "IE");
  CheckSlot(b.szIm, "IM");
  CheckSlot(b.szEcfNumber, "ECF number");
  CheckSlot(b.szStoreNumber, "store number");
  KeepBlock(b);
}

void CRecordingMfdFanOut::Block(const stMirrorConsumer& b) {
  CheckSlot(b.szConsumerId, "consumer id");
  CheckSlot(b.szConsumerName, "consumer name");
  CheckSlot(b.szConsumerAddress, "consumer address");
  CheckSlot(b.szConsumerAddress2, "consumer address 2");
  KeepBlock(b);
}

void CRecordingMfdFanOut::Block(const stMirrorCountersA& b) { KeepBlock(b); }

void CRecordingMfdFanOut::Block(const stMirrorCountersBC& b) { KeepBlock(b); }

void CRecordingMfdFanOut::Block(const stMirrorFooterId& b) {
  CheckSlot(b.szModel, "model");
  CheckSlot(b.szBrand, "brand");
  CheckSlot(b.szEcfType, "ECF type");
  CheckSlot(b.szEcfNumber, "ECF number");
  CheckSlot(b.szStoreNumber, "store number");
  CheckSlot(b.szSerial, "serial");
  KeepBlock(b);
}

template <class T>
void CRecordingMfdFanOut::CheckTotals(const T& t) {
  auto bTaxEmpty = [](const auto& aiRate, const auto& allBase, const auto& allTax) {
    return [&](size_t i) { return aiRate[i] == 0 && allBase[i] == 0 && allTax[i] == 0; };
  };
  // Decided at compile time for each record type: one that has both count fields is judged by its
  // counts, any other by its first all-zero entry.
  if constexpr (requires { t.iIcmsCount; t.iIssqnCount; }) {
    // Counted lists: a programmed rate of 0,00 without sales is a live entry below the count;
    // nothing may stand at or past it.
    auto counted = [&](const char* szList, int32_t iCount, auto bEntryEmpty, size_t nEntries) {
      if (iCount < 0 || static_cast<size_t>(iCount) > nEntries) return;  // told below
      // With a count of 3, entries 0 to 2 are not looked at and those from index 3 on must be all
      // zero.
      for (size_t i = static_cast<size_t>(iCount); i < nEntries; ++i) {
        if (!bEntryEmpty(i)) Fail(std::string(szList) + " list not packed");
      }
    };
    counted("ICMS", t.iIcmsCount, bTaxEmpty(t.aiIcmsRate, t.allIcmsBase, t.allIcmsTax), std::size(t.aiIcmsRate));
    counted("ISSQN", t.iIssqnCount, bTaxEmpty(t.aiIssqnRate, t.allIssqnBase, t.allIssqnTax),
            std::size(t.aiIssqnRate));
  } else {
    if (!bPacked(std::size(t.aiIcmsRate), bTaxEmpty(t.aiIcmsRate, t.allIcmsBase, t.allIcmsTax))) {
      Fail("ICMS list not packed");
    }
    if (!bPacked(std::size(t.aiIssqnRate), bTaxEmpty(t.aiIssqnRate, t.allIssqnBase, t.allIssqnTax))) {
      Fail("ISSQN list not packed");
    }
  }
  // A numbered list: numbers within the printer's table, a name in its slot, packed.
  auto numbered = [&](const char* szList, const auto& aiNumber, const auto& aszName, size_t nTable,
                      auto bEntryEmpty) {
    for (size_t i = 0; i < std::size(aiNumber); ++i) {
      CheckSlot(aszName[i], szList);
      // Zero is allowed because unused entries hold it, and a number equal to the table length is
      // allowed because numbering starts at 1. The negative test comes first, since the cast would
      // turn a negative number into a huge one.
      if (aiNumber[i] < 0 || static_cast<size_t>(aiNumber[i]) > nTable) {
        Fail(std::string(szList) + " number " + std::to_string(aiNumber[i]) + " outside its table");
      }
    }
    if (!bPacked(std::size(aiNumber), bEntryEmpty)) Fail(std::string(szList) + " list not packed");
  };
  numbered("non-fiscal", t.aiNonFiscalNumber, t.aszNonFiscalName, std::size(t.aiNonFiscalNumber),
           [&](size_t i) {
             // All four fields must be empty, so an entry with number 0 but a value left in it
             // counts as live and breaks the packing if it follows an empty one.
             return t.aiNonFiscalNumber[i] == 0 && bEmptySlot(t.aszNonFiscalName[i]) &&
                    t.aiNonFiscalCon[i] == 0 && t.allNonFiscalValue[i] == 0;
           });
  numbered("report", t.aiReportNumber, t.aszReportName, std::size(t.aiReportNumber), [&](size_t i) {
    return t.aiReportNumber[i] == 0 && bEmptySlot(t.aszReportName[i]) && t.aiReportCer[i] == 0;
  });
  numbered("payment", t.aiPaymentNumber, t.aszPaymentName, std::size(t.aiPaymentNumber), [&](size_t i) {
    return t.aiPaymentNumber[i] == 0 && bEmptySlot(t.aszPaymentName[i]) && t.aiPaymentLinked[i] == 0 &&
           t.allPaymentValue[i] == 0;
  });
  for (const auto& serial : t.aszMfdSerial) CheckSlot(serial, "MFD serial");
  if constexpr (std::is_same_v<T, stReportTotals4>) {
    if (t.iIcmsCount < 0 || static_cast<size_t>(t.iIcmsCount) > std::size(t.aiIcmsRate)) {
      Fail("ICMS count passes its slots");
    }
    if (t.iIssqnCount < 0 || static_cast<size_t>(t.iIssqnCount) > std::size(t.aiIssqnRate)) {
      Fail("ISSQN count passes its slots");
    }
  }
}

void CRecordingMfdFanOut::Block(const stReportTotals& b) {
  CheckTotals(b);
  KeepBlock(b);
}

void CRecordingMfdFanOut::Block(const stReportTotals3& b) {
  CheckTotals(b);
  KeepBlock(b);
}

void CRecordingMfdFanOut::Block(const stReportTotals4& b) {
  CheckTotals(b);
  KeepBlock(b);
}

}  // namespace norvane::test
