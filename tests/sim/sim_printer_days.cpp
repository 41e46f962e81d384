/*
 * Builds a two-day printer for the simulator, saves its memory as a folder and reads the range
 * part back. A dump builder writes the tape, and after each document the bytes added since the
 * last cut become that document's entry. The configuration behind the tape then supplies the
 * identity for the fiscal memory, whose reductions take their COO from the tape's documents. When
 * saved, the documents become a text index of lengths over one run of bytes, which the reader must
 * cut in the same order.
 */
#include "sim/sim_printer_days.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "support/mf_dump_builder.h"
#include "support/mfd_dump_builder.h"
#include "support/mfd_dump_memory.h"

namespace norvane::test {

namespace {

// The start and end of a day's last coupon or its day opening (bDayOpening): the builders' own, or
// on the second day (iDayIndex 1) the chosen closing time's.
std::pair<int, int> DocumentTimes(const std::optional<stSimDocumentClosing>& closing, bool bDayOpening,
                                  int iDayIndex, int iStart, int iEnd) {
  if (!closing || iDayIndex != 1 || closing->bDayOpening != bDayOpening) return {iStart, iEnd};
  // A closing at 40000 gives {39995, 40000}; one at 3 gives {0, 3}.
  return closing->Times();
}

// The two days' tape of one printer in the detail-tape generation eGen (default or 3): a day
// opening, two coupons and a Z each; config gets the printer's identity for the fiscal memory.
stSimPrinterDays TwoTapeDays(eMfdGeneration eGen, const char* szSerial, const char* szModel, stMfdConfig& config,
                             const std::optional<stSimDocumentClosing>& closing) {
  stSimPrinterDays days;
  days.iGeneration = eGen == eMfdGeneration::Gen3 ? 3 : 2;
  days.sSerial = szSerial;
  days.sModel = szModel;
  days.iFirstDay = MfdDayNumber(2024, 3, 4);
  const int iDay1 = days.iFirstDay;
  // One printer: the detail tape and the fiscal memory name the same serial, model, type, brand
  // and user.
  config.sSerial = days.sSerial;
  // config belongs to the caller, so these values and the defaults beside them can still be read
  // after the return; PrinterDays copies them into the fiscal memory.
  config.sModel = days.sModel;
  config.sCnpj = "12345678000190";
  config.sIe = "111222333444";
  CMfdDumpBuilder b(eGen, config);
  b.EcfIdentification({iDay1, 100}).UserIdentification({iDay1, 110});
  days.sTapeHead = b.Data();
  // The first cut starts right behind the head, so head and documents join without gap or overlap.
  size_t nAt = b.Data().size();
  // Must run directly after each finished document: it pairs the ledger's last entry with all
  // bytes since the previous cut, so a skipped call would merge two documents into one.
  auto take = [&](int iCrz) {
    const stLedgerDocument& doc = b.Ledger().documents.back();
    days.documents.push_back({doc.counters.iCoo, iCrz, doc.iStartDay, b.Data().substr(nAt)});
    nAt = b.Data().size();
  };
  for (int i = 0; i < 2; ++i) {
    const int iDay = iDay1 + i;
    const auto [iOpened, iOpeningClosed] = DocumentTimes(closing, true, i, 28800, 28801);
    stReadingValues values;
    if (i == 1 && closing && closing->bDayOpening && closing->bZeroValues) values = {0, 0, 0, 0};
    b.DayOpening({iDay, iOpened}, {iDay, iOpeningClosed}, values);
    take(i + 1);
    for (int c = 0; c < 2; ++c) {
      stMfdItem item;
      item.sTax = "Ta";
      item.llUnitPrice = 250 + c;
      item.llQuantity = 1000;
      item.sCode = "100" + std::to_string(c);
      item.sDescription = "PRODUTO";
      const std::pair<int, int> builders = {30000 + c * 100, 30050 + c * 100};
      // Only the second coupon can move, from its usual 30100 to 30150. The tape keeps the order
      // of writing even if the chosen time is earlier than the first coupon's.
      const auto [iBegun, iClosed] =
          c == 1 ? DocumentTimes(closing, false, i, builders.first, builders.second) : builders;
      b.BeginCupom({iDay, iBegun}).Item(item).Payment(1, 500).EndCupom({iDay, iClosed});
      take(i + 1);
    }
    b.ReducaoZ({iDay, 70000}, {iDay, 70001});
    take(i + 1);
  }
  return days;
}

stSimPrinterDays TapeDays3(const std::optional<stSimDocumentClosing>& closing) {
  // This config serves the tape alone and is dropped on return, so sMfDump stays empty.
  stMfdConfig config;
  return TwoTapeDays(eMfdGeneration::Gen3, "KO000000000000000003", "RQ-P59 DIDOZ", config, closing);
}

stSimPrinterDays PrinterDays(const std::optional<stSimDocumentClosing>& closing) {
  stMfdConfig config;
  stSimPrinterDays days =
      TwoTapeDays(eMfdGeneration::Default, "KO000000000000000001", "RQ-P59 RIDI", config, closing);
  const int iDay1 = days.iFirstDay;
  CMfScenario mf(eMfGeneration::Default);
  stMfIdentification id;
  id.sSerial = days.sSerial;
  id.sModel = days.sModel;
  id.sType = config.sType;
  id.sBrand = config.sBrand;
  // Identification and user are dated 30 days before the first day, an hour apart, so that both
  // precede the reductions.
  mf.Add(id, static_cast<uint32_t>(iDay1 - 30), 3600);
  stMfUser u;
  u.sCnpj = config.sCnpj;
  u.sIe = config.sIe;
  u.gtWord = config.sGtWord;
  u.ucDecimals = 0x32;
  mf.Add(u, static_cast<uint32_t>(iDay1 - 30), 7200);
  for (uint32_t uCrz = 1; uCrz <= 2; ++uCrz) {
    stMfReduction r;
    r.uCrz = uCrz;
    // Each day adds four documents with the Z last, so CRZ 1 reads index 3 and CRZ 2 index 7. A
    // change to the documents per day in TwoTapeDays must be matched here.
    r.uCoo = static_cast<uint32_t>(days.documents[uCrz * 4 - 1].iCoo);
    r.uCro = 1;
    r.llGross = 1001;
    stMfRate rate;
    rate.iHundredths = 1800;
    rate.llAmount = 1001;
    r.rates = {rate};
    // CRZ 1 falls on the first day and CRZ 2 on the next, at the second when the tape's Z begins.
    mf.Add(r, static_cast<uint32_t>(iDay1) + uCrz - 1, 70000);
  }
  days.sMfDump = mf.Marker().Dump();
  return days;
}

}  // namespace

stSimPrinterDays SimTapeDays3() { return TapeDays3(std::nullopt); }
stSimPrinterDays SimTapeDays3ClosingAt(const stSimDocumentClosing& closing) { return TapeDays3(closing); }
stSimPrinterDays SimPrinterDays() { return PrinterDays(std::nullopt); }
stSimPrinterDays SimPrinterDaysClosingAt(const stSimDocumentClosing& closing) { return PrinterDays(closing); }

stSimFiscalMemory SimFiscalMemoryOfDump(const std::string& sDump) {
  stSimFiscalMemory sim;
  // Little-endian read, from the last byte down: 34 12 gives 0x1234. It checks no bounds, so
  // callers first make sure that the bytes exist.
  auto le = [&](size_t nAt, int iBytes) {
    uint32_t u = 0;
    for (int i = iBytes - 1; i >= 0; --i) u = u * 256 + static_cast<unsigned char>(sDump[nAt + i]);
    return u;
  };
  size_t nAt = 0;
  if (sDump.compare(0, 5, "QVVVB") == 0 || sDump.compare(0, 5, "ZEB-B") == 0) {
    // A dump shorter than the header becomes all header, which keeps nAt within the string for the
    // calls below.
    nAt = std::min<size_t>(108, sDump.size());
    sim.header = sDump.substr(0, nAt);
  }
  // The end marks are looked for only where a record would start, so the same letters inside a
  // payload do not stop the walk.
  while (nAt + 14 <= sDump.size() && sDump.compare(nAt, 4, "KOMM") != 0 && sDump.compare(nAt, 4, "<Inf") != 0) {
    const uint32_t uLength = le(nAt + 12, 2);
    // A record whose payload is cut short is not stored; its bytes go into closing with the rest
    // of the tail.
    if (nAt + 14 + uLength > sDump.size()) break;
    sim.records.push_back({static_cast<uint16_t>(le(nAt, 4)), static_cast<uint16_t>(le(nAt + 4, 4)),
                           le(nAt + 8, 4), sDump.substr(nAt + 14, uLength)});
    // The record head takes 14 bytes, its length field counting only the payload: a length of 20
    // moves on by 34.
    nAt += 14 + uLength;
  }
  sim.closing = sDump.substr(nAt);
  return sim;
}

stSimRangeMemory SimRangeMemoryOf(const stSimPrinterDays& days) {
  stSimRangeMemory range;
  range.iGeneration = days.iGeneration;
  range.sPreamble = days.sTapeHead;
  range.documents = days.documents;
  range.bTextHeader = days.iGeneration == 2;
  return range;
}

bool WriteRangeMemory(const std::string& sFolder, const stSimRangeMemory& memory, std::string& sError) {
  std::ostringstream index;
  std::string sBytes = memory.sPreamble;
  index << "generation " << memory.iGeneration << "\ntext_header " << (memory.bTextHeader ? 1 : 0)
        << "\npreamble " << memory.sPreamble.size() << "\n";
  for (const stSimTapeDocument& doc : memory.documents) {
    // The index line and the bytes are added in the same pass, because the reader finds a document
    // only by summing the lengths before it.
    index << "document " << doc.iCoo << " " << doc.iCrz << " " << doc.iDay << " " << doc.bytes.size() << "\n";
    sBytes += doc.bytes;
  }
  const std::pair<const char*, std::string> files[] = {{"/range.txt", index.str()}, {"/range.bin", sBytes}};
  for (const auto& [szName, sData] : files) {
    std::ofstream out(sFolder + szName, std::ios::binary);
    out.write(sData.data(), static_cast<std::streamsize>(sData.size()));
    if (!out.good()) {
      sError = std::string("cannot write ") + sFolder + szName;
      return false;
    }
  }
  return true;
}

bool ReadRangeMemory(const std::string& sFolder, stSimRangeMemory& memory, std::string& sError) {
  std::ifstream indexFile(sFolder + "/range.txt");
  std::ifstream bytesFile(sFolder + "/range.bin", std::ios::binary);
  if (!indexFile || !bytesFile) {
    sError = "range.txt or range.bin cannot be read";
    return false;
  }
  const std::string sBytes((std::istreambuf_iterator<char>(bytesFile)), std::istreambuf_iterator<char>());
  size_t nAt = 0;
  auto take = [&](long long llLength, std::string& sOut) {
    // Comparing with what is left avoids an overflowing sum. With 100 bytes and a preamble of 40,
    // a document of 60 fits and one of 61 is refused.
    if (llLength < 0 || static_cast<unsigned long long>(llLength) > sBytes.size() - nAt) return false;
    sOut = sBytes.substr(nAt, static_cast<size_t>(llLength));
    nAt += static_cast<size_t>(llLength);
    return true;
  };
  // Everything is parsed into a local, so the caller's memory stays untouched when a line fails.
  stSimRangeMemory read;
  std::string sLine;
  while (std::getline(indexFile, sLine)) {
    std::istringstream words(sLine);
    std::string sKey;
    words >> sKey;
    // A preamble line that ends before its number leaves this -1, which take refuses.
    long long llLength = -1;
    if (sKey == "generation") {
      words >> read.iGeneration;
    } else if (sKey == "text_header") {
      int i = 0;
      words >> i;
      read.bTextHeader = i != 0;
    } else if (sKey == "preamble") {
      words >> llLength;
      if (!take(llLength, read.sPreamble)) {
        sError = "range.txt: the preamble runs past range.bin";
        return false;
      }
    } else if (sKey == "document") {
      stSimTapeDocument doc;
      words >> doc.iCoo >> doc.iCrz >> doc.iDay >> llLength;
      // The stream is tested first, so a line with a missing or malformed number takes no bytes.
      if (!words || !take(llLength, doc.bytes)) {
        sError = "range.txt: a document line is not whole or runs past range.bin";
        return false;
      }
      read.documents.push_back(std::move(doc));
    } else if (!sKey.empty() && sKey[0] != '#') {
      sError = "range.txt: unknown key " + sKey;
      return false;
    }
  }
  memory = std::move(read);
  return true;
}

bool WritePrinterDaysFolder(const std::string& sFolder, const stSimPrinterDays& days, int iBuild,
                            std::string& sError) {
  std::ostringstream text;
  text << "build " << iBuild << "\nmodel " << days.sModel << "\nserial " << days.sSerial
       << "\ntape_used 500000\ncapability 1\n";
  std::vector<std::pair<std::string, std::string>> files = {{"/mf.bin", days.sMfDump}};
  if (days.iGeneration == 4) {
    char szGt[24];
    // Zero-padded to 18 digits: 12345 becomes 000000000000012345.
    std::snprintf(szGt, sizeof szGt, "%018lld", days.llGrandTotal);
    text << "grand_total " << szGt << "\n";
    stMfdMemoryOptions options;
    options.sSerial = days.sSerial;
    // The image is built from the tape without its first 108 bytes. substr throws when sWholeTape
    // is shorter, so generation 4 days must carry their whole tape.
    files.emplace_back("/mfd.bin", MfdMemoryImage(eMfdMemoryGeneration::Gen4, iBuild,
                                                  std::string_view(days.sWholeTape).substr(108), options)
                                       .WholeDump());
  }
  // Added last because generation 4 still appends its grand total to the text above.
  files.emplace_back("/memory.txt", text.str());
  for (const auto& [sName, sData] : files) {
    std::ofstream out(sFolder + sName, std::ios::binary);
    out.write(sData.data(), static_cast<std::streamsize>(sData.size()));
    if (!out.good()) {
      sError = "cannot write " + sFolder + sName;
      return false;
    }
  }
  return WriteRangeMemory(sFolder, SimRangeMemoryOf(days), sError);
}

stSimSampleMemory3 SimSampleMemory3(int iBuild, int iBlocks) {
  stSimSampleMemory3 sample;
  sample.sSerial = "KO000000000000000001";
  sample.sModel = "RQ-P59 DIDOZ";
  std::string sStream;
  // Leaves 108 bytes of the requested blocks unfilled: two blocks of 1024 would get 1940 bytes of
  // stream. iBlocks must not be negative, as the cast would make the limit huge.
  for (size_t i = 0; sStream.size() + 108 < static_cast<size_t>(iBlocks) * MfdMemoryBlockSize(iBuild); ++i) {
    // The i / 7 term keeps the filler from repeating every 256 bytes, and the formula gives the
    // same dump on every run.
    sStream.push_back(static_cast<char>((i * 131 + i / 7) & 0xFF));
  }
  stMfdMemoryOptions options;
  options.sSerial = sample.sSerial;
  const stMfdMemoryImage image = MfdMemoryImage(eMfdMemoryGeneration::Gen3, iBuild, sStream, options);
  sample.sTapeDump = image.WholeDump();
  sample.nTapeBlocks = image.blocks.size();
  // The fiscal memory names the printer that memory.txt describes.
  stMfIdentification identity;
  identity.sSerial = sample.sSerial;
  identity.sModel = sample.sModel;
  identity.sType = "ECF-IF";
  identity.sBrand = "KORVA";
  sample.sMfDump = MfMaximalScenario(eMfGeneration::Gen3, identity).Dump();
  if (sample.sMfDump.compare(0, 5, "QVVVB") == 0 || sample.sMfDump.compare(0, 5, "ZEB-B") == 0) {  // the dump's header
    // The dump keeps its length only while the serial is exactly as long as the field it replaces.
    sample.sMfDump.replace(kMfDumpSerialOffset, kMfDumpSerialBytes, sample.sSerial);
  }
  char szText[160];
  std::snprintf(szText, sizeof szText, "build %d\nmodel %s\nserial %s\ntape_state 600000\ncapability 1\n",
                iBuild, sample.sModel.c_str(), sample.sSerial.c_str());
  sample.sMemoryText = szText;
  return sample;
}

}  // namespace norvane::test
