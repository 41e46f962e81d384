// What the generation-run tests share: a pair of builder dumps of one printer (its fiscal memory
// and a detail-tape day) written into the fake root, the job a run over caller files prepares
// for them, and each output read back by the regulatory file checker.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "mfd/mfd_files_fixture.h"
#include "support/mf_dump_builder.h"
#include "support/regcheck/regcheck.h"
#include "writers/fiscal_file_generator.h"

namespace norvane::test {

constexpr char kPairSerial[] = "KO000000000000000001";
constexpr char kRunPrefix[] = "\\out\\run";
constexpr char kMfDumpPath[] = "\\dumps\\mf.bin";
constexpr char kMfdDumpPath[] = "\\dumps\\mfd.bin";
// Mirror of every document kind (low byte) and XML of the kinds of the high byte: 0x7F, every
// kind but the voucher reversals (0xFF there would make 0xFFFF, which asks no XML file);
// Sintegra registers and the SPED profile.
constexpr int kEveryMirrorAndXml = 0x7FFF;
constexpr int kEverySintegraAndSped = 0x047F;

// The fiscal memory of the printer whose detail-tape day the builder wrote: its identification,
// user, grand total, tape in use and the day's Z reduction with the counters the tape ended on.
// bNextDay adds the next day's reduction, outside a range of the tape's day.
inline CMfScenario PairFiscalMemory(eMfGeneration eGen, const CMfdDumpBuilder& tape,
                                    const std::string& sModel, bool bNextDay = false) {
  CMfScenario s(eGen);
  stMfIdentification id;
  id.sSerial = kPairSerial;
  id.sModel = sModel;
  id.sType = "ECF-IF";
  id.sBrand = "KORVA";
  const uint32_t uDay = static_cast<uint32_t>(kFilesDay);
  s.Add(id, uDay - 30, 3600).Add(stMfVersion{0, 1, 7, 1}, uDay - 30, 3601);
  stMfUser user;
  user.sCnpj = "11222333000181";
  user.sIe = "123456789";
  user.gtWord = "ABCDEFGHIJ";
  s.Add(user, uDay - 30, 7200).Add(stMfGt{0}, uDay - 30, 7200);
  stMfTapeInUse inUse;
  inUse.uCfd = 1;
  inUse.uFirstCoo = 1;
  inUse.uLastCoo = 999;
  inUse.sCnpj = user.sCnpj;
  s.Add(inUse, uDay - 30, 7300);
  // The reduction the tape's Z reports, under the Z's own COO.
  stLedgerCounters c = tape.Counters();
  for (const stLedgerDocument& d : tape.Ledger().documents) {
    if (d.iKind == kDocReducaoZ) c = d.counters;
  }
  int iReduction = 0;
  for (const stLedgerReading& r : tape.Ledger().readings) {
    if (r.iKind == kDocReducaoZ) iReduction = r.iReduction;
  }
  stMfReduction z;
  z.uCrz = static_cast<uint32_t>(iReduction);
  z.iCrzWidth = 2;
  z.uCoo = static_cast<uint32_t>(c.iCoo);
  z.iCooWidth = 2;
  z.uCro = static_cast<uint32_t>(c.iCro);
  z.llGross = 12345;
  z.iGrossBytes = 4;
  s.Add(z, uDay, 33010);
  if (bNextDay) {
    ++z.uCrz;
    z.uCoo += 5;
    s.Add(z, uDay + 1, 33010);
  }
  return s.Marker();
}

class GenerationRunTest : public DownloadsTest {
 protected:
  void SetUp() override {
    DownloadsTest::SetUp();
    for (const char* sz : {"\\dumps", "\\out"}) ASSERT_TRUE(EnsureHostFolder(m_env.Host(sz)));
  }

  // A detail-tape day of the generation, its dump written; the builder keeps the ledger.
  CMfdDumpBuilder& TapeDay(eMfdGeneration eGen, const char* szPath = kMfdDumpPath) {
    m_pTape = std::make_unique<CMfdDumpBuilder>(eGen);
    if (eGen == eMfdGeneration::Gen3) {
      // A range dump: a whole one (type 4) would be read again from the printer.
      m_pTape->Gen3Header('2').EcfIdentification(At(100)).UserIdentification(At(110));
    } else {
      OpenDump(*m_pTape);
    }
    WriteFilesDay(*m_pTape, kFilesDay, eGen != eMfdGeneration::Gen3);
    CloseDump(*m_pTape);
    WriteFile(szPath, m_pTape->Data());
    return *m_pTape;
  }
  void FiscalMemory(const CMfScenario& s, const char* szPath = kMfDumpPath) { WriteFile(szPath, s.Dump()); }

  // The job of a run over caller files, prepared, with the working folders of the dump's serial.
  stMfMfdJob CallerJob(int iRangeType, const char* szStart, const char* szEnd, int iCtp, int iEsp,
                       int iSin, const char* szMf = kMfDumpPath, const char* szMfd = kMfdDumpPath) {
    stMfMfdJob job;
    job.iRangeType = iRangeType;
    std::snprintf(job.szStart, sizeof job.szStart, "%s", szStart);
    std::snprintf(job.szEnd, sizeof job.szEnd, "%s", szEnd);
    std::snprintf(job.szPrefix, sizeof job.szPrefix, "%s", kRunPrefix);
    std::snprintf(job.szMfPath, sizeof job.szMfPath, "%s", szMf);
    std::snprintf(job.szMfdPath, sizeof job.szMfdPath, "%s", szMfd);
    job.iCtpKind = iCtp;
    job.iEspKind = iEsp;
    job.iSinKind = iSin;
    job.bCallerFiles = 1;
    EXPECT_EQ(Runs().iPrepareMFMFDJob(job), 0) << App().LastStatus().iParamError;
    const char* szSerial = job.bMF != 0 ? job.stMfIdent.szSerial : job.stMfdIdent.szSerial;
    EXPECT_EQ(App().iCreatePaths(szSerial, &job.stPaths), 0);
    return job;
  }

  std::string Output(CFiscalFileGenerator::eOutput output, const char* szPrefix = kRunPrefix) {
    return FileBytes(CFiscalFileGenerator::OutputName(szPrefix, output));
  }
  bool bOutput(CFiscalFileGenerator::eOutput output, const char* szPrefix = kRunPrefix) {
    return Exists(CFiscalFileGenerator::OutputName(szPrefix, output));
  }
  // The output read back by the checker, which must find nothing wrong with it.
  regcheck::stCheckResult Checked(CFiscalFileGenerator::eOutput output, regcheck::eKind kind,
                                  const char* szPrefix = kRunPrefix) {
    regcheck::stOptions options;
    options.sFileName = CFiscalFileGenerator::OutputName(szPrefix, output);
    regcheck::stCheckResult r = regcheck::CheckBytes(kind, Output(output, szPrefix), options);
    EXPECT_TRUE(r.bClean()) << options.sFileName << "\n" << r.FindingsText();
    return r;
  }
  // The XML file, clean for the checker, holds each coupon the builder sold, in order, with
  // its items and payments.
  void ExpectXmlCouponsOfLedger(const CMfdDumpBuilder& tape, const char* szPrefix = kRunPrefix) {
    const regcheck::stCheckResult xml = Checked(CFiscalFileGenerator::kOutXml, regcheck::eKind::kXml, szPrefix);
    std::vector<int64_t> sold, written;
    size_t nItems = 0, nPayments = 0;
    for (const stLedgerDocument* doc : LedgerDocs(tape, kDocCupom)) {
      sold.push_back(doc->counters.iCoo);
      nItems += doc->items.size();
      nPayments += doc->payments.size();
    }
    for (const auto* record : xml.Records("cupomFiscal")) written.push_back(record->Value("coo"));
    ASSERT_FALSE(sold.empty()) << "the day sells coupons";
    EXPECT_EQ(written, sold);
    EXPECT_EQ(xml.Records("item").size(), nItems);
    EXPECT_EQ(xml.Records("pagamento").size(), nPayments);
  }
  // Files of a folder (none when it does not exist).
  std::vector<std::string> FilesIn(const std::string& sFolder) {
    std::vector<stFolderEntry> entries;
    Env()->ListFolder(m_env.Host(sFolder), entries);
    std::vector<std::string> names;
    for (const stFolderEntry& e : entries) names.push_back(e.sName);
    return names;
  }

  std::unique_ptr<CMfdDumpBuilder> m_pTape;
};

}  // namespace norvane::test
