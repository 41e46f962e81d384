// The block downloads of the QRT/ECF set: the software basic, the fiscal memory, the detail tape
// (split over three files when the printer marks it as a large one), the TDM memory and the
// XML of the fiscal coupons. One loop serves them all: each block is asked for, recorded and
// written as it arrives, so no more than one data area is held; every file is written under a
// temporary name and renamed into place only once the download completed.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "downloads/dump_file.h"
#include "downloads/memory_runs.h"
#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "link/serial_link.h"
#include "operations/operation_support.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "qrt/qrt_downloads.h"
#include "qrt/qrt_operation_pattern.h"

namespace norvane {

namespace qrt {

stTapeSplitLimits& TapeSplitLimits() {
  static stTapeSplitLimits limits;
  return limits;
}

}  // namespace qrt

namespace {

constexpr int32_t kGroupObter = 8;
enum : int32_t {
  kSoftwareBasic = 2,
  kFiscalMemory = 3,
  kDetailTape = 4,
  kTdm = 5,
  kXmlCoupon = 7,
};

constexpr uint32_t kMaxRangeKind = 3;      // fiscal memory, TDM, XML
constexpr uint32_t kMaxTapeRangeKind = 4;  // the detail tape's 4 is its whole memory
constexpr uint32_t kDateRange = 1;
constexpr int64_t kCounterRange = 2;

// The document states in which the XML download prints an X reading instead.
constexpr int32_t kDocumentStateType = 16;
constexpr char kDocumentStateIndex[] = "5";
constexpr size_t kDocumentStateChars = 3;
constexpr int32_t kFirstReadingState = 10, kLastReadingState = 13;

// A printer that never stops announcing blocks still lets the download end: far beyond the
// largest memory in the smallest blocks.
constexpr int kMaxBlocks = 1 << 22;

// The detail tape's mark of a large memory: the first block's last byte.
constexpr uint8_t kSplitMark = '8';
constexpr int kTapeFiles = 3;

// The data length a block reply keeps when it lacks its data field: the reading leaves it.
constexpr int32_t kNoDataField = -1;

// Says in the log why block iBlock (1 the first) ended the download, from the status record.
void LogBlockFailure(CNorvaneApp& app, int iBlock) {
  const stLastStatus status = app.LastStatus();
  if (status.iReturnCode != 0) {
    LibraryLogf("Download: bloco %d recusado pela impressora, codigo 0x%04X", iBlock,
                static_cast<unsigned>(status.iReturnCode));
  } else {
    LibraryLogf("Download: bloco %d sem resposta valida da impressora (link %d)", iBlock,
                static_cast<int>(status.iLinkResult));
  }
}

// Runs the download code's blocks: the first request with the fields, then the next block of
// the same answer while the printer announces one. Each block's outcome is recorded; its first
// data-length bytes go to write(pData, nSize), whose false ends the download. 0 once the last
// block was written, else 1. A block reply without its data field is a reply cut short: taken
// as the last block it would end the file early with success.
template <class Write>
int iRunBlocks(CNorvaneApp& app, int32_t iCode, const qrt::CRequestFields& fields,
               Write&& write) {
  stQrtParams params = fields.Params();
  params.bFirstRequest = 1;
  auto pReply = std::make_unique<stQrtReply>();
  for (int iBlock = 0;; ++iBlock) {
    if (iBlock == kMaxBlocks) {
      LibraryLogf("Download interrompido: mais de %d blocos", kMaxBlocks);
      app.SetStatusAll({.iLinkResult = kLinkOverflow});
      return 1;
    }
    std::memset(static_cast<void*>(pReply.get()), 0, sizeof *pReply);
    pReply->iDataLength = kNoDataField;
    if (qrt::iRunOperation(app, kGroupObter, iCode, params, &pReply->head, sizeof *pReply,
                           qrt::kClassPlain) != 0) {
      LogBlockFailure(app, iBlock + 1);
      return 1;
    }
    if (pReply->iDataLength == kNoDataField) {
      LibraryLogf("Download: bloco %d sem o campo de dados", iBlock + 1);
      return iIncompleteReply(app);
    }
    const size_t nData =
        std::min(static_cast<size_t>(std::max(pReply->iDataLength, int32_t{0})), kQrtDataSize);
    if (!write(pReply->abData, nData)) return 1;
    params.bFirstRequest = 0;
    if (pReply->cMoreBlocks != kQrtMoreBlocks) return 0;
  }
}

// The checks every ranged download makes of its texts, in argument order; false once one
// failed (recorded).
bool bRangeGiven(CNorvaneApp& app, const char* szStart, const char* szEnd) {
  CArgumentCheck check(app);
  return check.bCheck(2, szStart, kCheckNotNull) && check.bCheck(3, szEnd, kCheckNotNull);
}

// The destination: given and not empty (recorded under its argument number).
bool bPathGiven(CNorvaneApp& app, int iArgNumber, const char* szPath) {
  CArgumentCheck check(app);
  return check.bCheck(iArgNumber, szPath, kCheckNotNull | kCheckNotEmpty);
}

// A destination that cannot be created or written is named in the status record by its
// argument number (iFileNotCreated), with its log line.
bool bCreate(CNorvaneApp& app, CDumpFile& file, std::string_view sPath, int iArgNumber) {
  if (file.Create(sPath)) return true;
  iFileNotCreated(app, iArgNumber);
  return false;
}

// The range fields: the kind and the bounds as given, or, for dates, kind 2 with the first and
// last reduction of the dates. 0, or the conversion's failure.
int iRangeFields(CNorvaneApp& app, uint32_t uKind, const char* szStart, const char* szEnd,
                 qrt::eReductionScan eScan, qrt::CRequestFields& fields) {
  if (uKind != kDateRange) {
    fields.Number(uKind).Text(szStart).Text(szEnd);
    return 0;
  }
  qrt::stReductionRange range;
  if (int iResult = qrt::iDatesToReductions(app, szStart, szEnd, eScan, range)) {
    LibraryLogf("Download: datas %s a %s nao convertidas em reducoes", szStart, szEnd);
    return iResult;
  }
  fields.Number(kCounterRange).Number(range.iFirst).Number(range.iLast);
  return 0;
}

// A download into one file made before the first request, named by argument iArgNumber.
int iDownloadToFile(CNorvaneApp& app, CDumpFile& file, int iArgNumber, int32_t iCode,
                    const qrt::CRequestFields& fields) {
  bool bWritten = true;
  if (iRunBlocks(app, iCode, fields, [&](const uint8_t* pData, size_t nSize) {
        bWritten = file.Write(pData, nSize);
        return bWritten;
      }) != 0) {
    return bWritten ? 1 : iFileNotCreated(app, iArgNumber);
  }
  return file.Commit() ? 0 : iFileNotCreated(app, iArgNumber);
}

// The files of a detail-tape download, made when the first block tells whether the memory is
// a large one: then base + "_0.MFD", "_1.MFD" and "_2.MFD", filled in order, each taking whole
// blocks until its limit is passed; else the caller's path alone. They take their names as one
// set, only once every one is whole (or with the call's other dumps, when a set of the call
// claims them).
class CTapeFiles {
 public:
  CTapeFiles(CNorvaneApp& app, std::string_view sPath) : m_app(app), m_sPath(sPath) { m_set.Claim(m_sPath, true); }

  // False when a file could not be created (recorded) or written.
  bool bWrite(const uint8_t* pData, size_t nSize) {
    if (m_iFiles == 0 && !bOpen(pData, nSize)) return false;
    if (m_iFiles == kTapeFiles) {
      const qrt::stTapeSplitLimits& limits = qrt::TapeSplitLimits();
      if (m_iCurrent == 0 && m_allWritten[0] > limits.llFirstFile) m_iCurrent = 1;
      if (m_iCurrent == 1 && m_allWritten[1] > limits.llSecondFile) m_iCurrent = 2;
    }
    if (!m_aFile[m_iCurrent].Write(pData, nSize)) {
      iFileNotCreated(m_app, kTapePathArg);
      return false;
    }
    m_allWritten[m_iCurrent] += static_cast<int64_t>(nSize);
    return true;
  }

  // Every file into place, or none: nothing is named before all are whole, and a name that
  // cannot be given leaves every earlier file as it was.
  bool bCommit() {
    for (int i = 0; i < m_iFiles; ++i) {
      if (m_aFile[i].Commit()) continue;
      iFileNotCreated(m_app, kTapePathArg);
      return false;
    }
    if (m_iFiles == 0) return false;
    if (!m_set.bPublish()) {
      iFileNotCreated(m_app, kTapePathArg);
      return false;
    }
    return true;
  }

 private:
  static constexpr int kTapePathArg = 4;

  bool bOpen(const uint8_t* pData, size_t nSize) {
    if (nSize == 0 || pData[nSize - 1] != kSplitMark) {
      m_asName[0] = m_sPath;
      m_iFiles = 1;
      return bCreate(m_app, m_aFile[0], m_asName[0], kTapePathArg);
    }
    const std::vector<std::string> names = SplitTapeNames(m_sPath);
    if (names.size() != static_cast<size_t>(kTapeFiles)) {
      LibraryLogf("MFD dividida: caminho curto demais para os tres arquivos: \"%s\"",
                  m_sPath.c_str());
      iFileNotCreated(m_app, kTapePathArg);
      return false;
    }
    m_iFiles = kTapeFiles;
    for (int i = 0; i < kTapeFiles; ++i) {
      m_asName[i] = names[static_cast<size_t>(i)];
      if (!bCreate(m_app, m_aFile[i], m_asName[i], kTapePathArg)) return false;
    }
    return true;
  }

  CNorvaneApp& m_app;
  std::string m_sPath;
  CDumpSet m_set;
  int m_iFiles = 0;  // 0 until the first block
  int m_iCurrent = 0;
  std::array<std::string, kTapeFiles> m_asName;
  std::array<CDumpFile, kTapeFiles> m_aFile;
  std::array<int64_t, kTapeFiles> m_allWritten = {};
};

}  // namespace

int CNorvaneApp::iQrtObterBinarioSB(const char* szPath) {
  if (!bPathGiven(*this, 1, szPath)) return 1;
  CDumpFile file;
  if (!bCreate(*this, file, szPath, 1)) return 1;
  qrt::CRequestFields fields;
  return iDownloadToFile(*this, file, 1, kSoftwareBasic, fields);
}

int CNorvaneApp::iQrtObterBinarioMF(uint32_t uKind, const char* szStart, const char* szEnd,
                                    const char* szPath) {
  if (!bRangeGiven(*this, szStart, szEnd)) return 1;
  if (!qrt::bWithin(uKind, kMaxRangeKind)) return 1;
  if (!bPathGiven(*this, 4, szPath)) return 1;
  CDumpFile file;
  if (!bCreate(*this, file, szPath, 4)) return 1;
  qrt::CRequestFields fields;
  if (int iResult =
          iRangeFields(*this, uKind, szStart, szEnd, qrt::eReductionScan::kUpward, fields)) {
    return iResult;
  }
  return iDownloadToFile(*this, file, 4, kFiscalMemory, fields);
}

int CNorvaneApp::iQrtObterBinarioTDM(uint32_t uKind, const char* szStart, const char* szEnd,
                                     const char* szPath) {
  if (!bRangeGiven(*this, szStart, szEnd)) return 1;
  if (!qrt::bWithin(uKind, kMaxRangeKind)) return 1;
  if (!bPathGiven(*this, 4, szPath)) return 1;
  qrt::CRequestFields fields;
  if (int iResult =
          iRangeFields(*this, uKind, szStart, szEnd, qrt::eReductionScan::kUpward, fields)) {
    return iResult;
  }
  CDumpFile file;
  if (!bCreate(*this, file, szPath, 4)) return 1;
  return iDownloadToFile(*this, file, 4, kTdm, fields);
}

int CNorvaneApp::iQrtObterXMLCupomFiscal(uint32_t uKind, const char* szStart, const char* szEnd,
                                         const char* szPath) {
  if (!bRangeGiven(*this, szStart, szEnd)) return 1;
  // While a document is in the states that call for it, the printer gets an X reading and
  // nothing is downloaded. A refused query reads as state 0.
  char szState[kDocumentStateChars + 1] = {};
  if (iQrtObterDados(kDocumentStateType, kDocumentStateIndex, szState, sizeof szState) != 0) {
    szState[0] = '\0';
  }
  const int32_t iState = iNumberOf(szState);
  if (iState >= kFirstReadingState && iState <= kLastReadingState) return iLeituraX();
  if (!qrt::bWithin(uKind, kMaxRangeKind)) return 1;
  if (!bPathGiven(*this, 4, szPath)) return 1;
  CDumpFile file;
  if (!bCreate(*this, file, szPath, 4)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uKind).Text(szStart).Text(szEnd);
  return iDownloadToFile(*this, file, 4, kXmlCoupon, fields);
}

int CNorvaneApp::iQrtObterBinarioMFD(uint32_t uKind, const char* szStart, const char* szEnd,
                                     const char* szPath) {
  if (!bRangeGiven(*this, szStart, szEnd)) return 1;
  if (!qrt::bWithin(uKind, kMaxTapeRangeKind)) return 1;
  if (!bPathGiven(*this, 4, szPath)) return 1;
  qrt::CRequestFields fields;
  if (int iResult =
          iRangeFields(*this, uKind, szStart, szEnd, qrt::eReductionScan::kDownward, fields)) {
    return iResult;
  }
  CTapeFiles files(*this, szPath);
  qrt::CFrameLogOff logOff(*this);
  if (iRunBlocks(*this, kDetailTape, fields, [&](const uint8_t* pData, size_t nSize) {
        return files.bWrite(pData, nSize);
      }) != 0) {
    return 1;
  }
  return files.bCommit() ? 0 : 1;
}

}  // namespace norvane
