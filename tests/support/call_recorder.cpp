/*
 * Turns each call on a fake into one line of text and files it in a store. A fake calls Begin,
 * then one method per argument, then End, which counts the call and keeps the line. Records go
 * between OpenRecord and CloseRecord as nested arguments. Counting mode skips the formatting, and
 * only checking mode aborts when Fail is called.
 */
#include "support/call_recorder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane::test {

namespace {

// Quotes and backslashes are escaped as hex too, so a quote inside the text cannot pass for the
// closing one: a"b prints as "a\x22b".
void AppendQuoted(std::string& sOut, const char* pText, size_t nLength) {
  sOut += '"';
  for (size_t i = 0; i < nLength; ++i) {
    const unsigned char c = static_cast<unsigned char>(pText[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      sOut += static_cast<char>(c);
    } else {
      char szHex[8];
      std::snprintf(szHex, sizeof szHex, "\\x%02X", c);
      sOut += szHex;
    }
  }
  sOut += '"';
}

}  // namespace

std::string CallQuoted(const std::string& sText) {
  std::string sOut;
  AppendQuoted(sOut, sText.data(), sText.size());
  return sOut;
}

void CCallRecorder::Begin(const char* szName) {
  // Only the pointer is kept, for Fail's message, so the name must outlive the call; a string
  // literal does.
  m_szCall = szName;
  m_bFirstArg = true;
  if (bKeeping()) m_sLine = std::string(szName) + "(";
}

void CCallRecorder::Arg(const std::string& sText) {
  if (!bKeeping()) return;
  if (!m_bFirstArg) m_sLine += ", ";
  m_sLine += sText;
  m_bFirstArg = false;
}

// Nothing is formatted when only the calls are counted.
void CCallRecorder::Int(long long llValue) {
  if (bKeeping()) Arg(std::to_string(llValue));
}

void CCallRecorder::Char(char c) {
  if (!bKeeping()) return;
  const unsigned char b = static_cast<unsigned char>(c);
  // A zero byte prints as a bare 0, which keeps it apart from the digit '0', printed in quotes.
  if (b == 0) {
    Arg("0");
  } else if (b >= 0x20 && b < 0x7F && c != '\'' && c != '\\') {
    Arg(std::string("'") + c + "'");
  } else {
    char szHex[16];
    std::snprintf(szHex, sizeof szHex, "'\\x%02X'", b);
    Arg(szHex);
  }
}

void CCallRecorder::Text(const char* szText, size_t nMax) {
  if (szText == nullptr) {
    Arg("null");
    return;
  }
  // Never read past one byte over the field: a longer text is a fault either way.
  const size_t nLength = strnlen(szText, nMax + 1);
  if (bKeeping()) {
    std::string sQuoted;
    AppendQuoted(sQuoted, szText, nLength);
    Arg(sQuoted);
  }
  // With nMax 4, "ABCDEF" measures 5 and fails, and the line shows "ABCDE"; a text of exactly 4
  // passes.
  if (nLength > nMax) Fail("text longer than " + std::to_string(nMax));
}

void CCallRecorder::Slot(const char* pSlot, size_t nSize) {
  const void* pEnd = std::memchr(pSlot, 0, nSize);
  // Without a terminator the whole slot is printed and nothing past it is read. A slot of 7 thus
  // holds at most 6 characters.
  const size_t nLength = pEnd ? static_cast<size_t>(static_cast<const char*>(pEnd) - pSlot) : nSize;
  if (bKeeping()) {
    std::string sQuoted;
    AppendQuoted(sQuoted, pSlot, nLength);
    Arg(sQuoted);
  }
  if (!pEnd) Fail("a text without terminator in its slot of " + std::to_string(nSize));
}

void CCallRecorder::OpenRecord() {
  Arg("{");
  // The first field gets no comma after the brace, and CloseRecord clears the flag so that the
  // next argument does: f(1, {"a", 2}, 3).
  m_bFirstArg = true;
}

void CCallRecorder::CloseRecord() {
  if (bKeeping()) m_sLine += "}";
  m_bFirstArg = false;
}

void CCallRecorder::End() {
  // Counted in every mode. Store() is the owner's after RecordInto, so nested recorders' lines
  // stand in the order their calls ended.
  ++Store().llCount;
  if (bKeeping()) Store().calls.push_back(m_sLine + ")");
}

void CCallRecorder::Fail(const std::string& sWhy) {
  if (m_eMode != kCheck) return;
  std::fprintf(stderr, "recording fan-out: %s: %s\n", m_szCall, sWhy.c_str());
  std::abort();
}

void CCallRecorder::CheckBlockType(size_t n, const char* szType, size_t nSize) const {
  const std::vector<stBlock>& blocks = Store().blocks;
  // Copies are rounded up to 8-byte units, so the size can only be checked as a minimum: a 13-byte
  // type is held in 16. The type name does the exact match. A mismatch aborts in every mode,
  // because Block would read the bytes as the wrong type.
  if (n >= blocks.size() || blocks[n].sType != szType || blocks[n].bytes.size() * 8 < nSize) {
    std::fprintf(stderr, "recording fan-out: block %zu is not a %s\n", n, szType);
    std::abort();
  }
}

void CCallRecorder::Record(const stCtpIdentRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szEcfType);
  Slot(r.szBrand);
  Slot(r.szModel);
  Slot(r.szSoftwareVersion);
  Slot(r.szInstallationDate);
  Slot(r.szInstallationTime);
  Slot(r.szSequenceNumber);
  Slot(r.szUserCnpj);
  Slot(r.szSource);
  CloseRecord();
}

void CCallRecorder::Record(const stCtpTaxpayerRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Slot(r.szCnpj);
  Slot(r.szIe);
  Slot(r.szName);
  Slot(r.szAddress);
  Slot(r.szRegistrationDate);
  Slot(r.szRegistrationTime);
  Slot(r.szCro);
  Slot(r.szGrandTotal);
  Slot(r.szUserNumber);
  CloseRecord();
}

void CCallRecorder::Record(const stPafIdentRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szEcfType);
  Slot(r.szBrand);
  Slot(r.szModel);
  Slot(r.szSoftwareVersion);
  Slot(r.szInstallationDate);
  Slot(r.szInstallationTime);
  Slot(r.szSequenceNumber);
  Slot(r.szUserCnpj);
  Slot(r.szUserIe);
  CloseRecord();
}

void CCallRecorder::Record(const stCtpReductionRecord& r) {
  OpenRecord();
  Slot(r.szSerial);
  Int(r.bLetter);
  Slot(r.szModel);
  Slot(r.szUserNumber);
  Slot(r.szCrz);
  Slot(r.szCoo);
  Slot(r.szCro);
  Slot(r.szMovementDate);
  Slot(r.szEmissionDate);
  Slot(r.szEmissionTime);
  Slot(r.szGrossSales);
  // A single character without a terminator, so it goes through Char and not Slot.
  Char(r.cIssqnDiscount);
  CloseRecord();
}

void CCallRecorder::Record(const stCtpCounters& r) {
  OpenRecord();
  Slot(r.szCro);
  Slot(r.szCrz);
  Slot(r.szCoo);
  Slot(r.szGnf);
  Slot(r.szCcf);
  Slot(r.szSixthCounter);
  Slot(r.szSeventhCounter);
  Slot(r.szGrg);
  Slot(r.szNinthCounter);
  Slot(r.szCfd);
  Slot(r.szGrandTotal);
  Slot(r.szDate);
  Slot(r.szTime);
  CloseRecord();
}

}  // namespace norvane::test
