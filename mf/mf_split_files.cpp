/*
 * Serves a split's record files by folder text and file index alone: it finds the folder, removes
 * the files without needing them open, writes the count and words the outcome for the log.
 */
#include "mf/mf_split_files.h"

#include "mf/mf_records.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"

namespace norvane {

const char* MfSplitOutcomeText(eMfSplitOutcome e) {
  switch (e) {
    case eMfSplitOutcome::Whole: return "inteira";
    case eMfSplitOutcome::DamagedTail: return "final danificado";
    case eMfSplitOutcome::NoEndMarker: return "sem marca de fim";
    case eMfSplitOutcome::TooLarge: return "grande demais";
    case eMfSplitOutcome::DumpMissing: return "dump ausente ou ileg\xEDvel";
    case eMfSplitOutcome::NotCreatable: return "arquivos de registros n\xE3o criados";
    case eMfSplitOutcome::WriteFailed: return "falha de escrita";
  }
  return "?";
}

// The separator stays on, because file names are appended directly: "a/b/dump.bin" gives "a/b/",
// while "dump.bin" comes back whole.
std::string MfSplitFolder(std::string_view sPath) {
  const size_t n = sPath.find_last_of("\\/");
  return std::string(n == std::string_view::npos ? sPath : sPath.substr(0, n + 1));
}

void RemoveMfRecordFiles(const stMfGeneration& gen, const std::string& sFolder) {
  for (int i = 0; i < gen.iFiles; ++i) {
    const std::string sHost = HostPath(sFolder + MfFileName(i));
    // A deletion that fails goes unreported here.
    if (Env()->Exists(sHost)) Env()->DeleteFile(sHost);
  }
}

bool WriteMfCountRecord(CFileStream& file, int32_t lCount) {
  // Least significant byte first on any host, as iReadMf11Count puts it together again: 258 is
  // written as 02 01 00 00.
  const uint32_t u = static_cast<uint32_t>(lCount);
  const unsigned char count[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                  static_cast<unsigned char>(u >> 16),
                                  static_cast<unsigned char>(u >> 24)};
  return file.Write(count, sizeof count);
}

}  // namespace norvane
