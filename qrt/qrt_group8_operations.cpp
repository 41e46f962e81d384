// The group-8 operations of the QRT/ECF set other than the information query and the block
// downloads: the version of the command set and the two NFC-e texts written to files.
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "qrt/qrt_operation_pattern.h"
#include "writers/writer_output.h"

namespace norvane {

namespace {

constexpr int32_t kGroupObter = 8;
constexpr int32_t kVersionCode = 6;
constexpr uint32_t kMaxVersionNumber = 999;
constexpr size_t kVersionChars = 4, kBuildChars = 2;

constexpr int32_t kNfceType = 99;
constexpr size_t kNfceTextSize = kQrtDataSize + 1;

// The whole text into the file at szPath in text mode, or nothing there (logged).
bool bWriteWholeText(const char* szPath, std::string_view text) {
  if (szPath == nullptr || szPath[0] == '\0') {
    LibraryLogf("Arquivo NFC-e sem nome: texto de %zu bytes nao gravado", text.size());
    return false;
  }
  CWriterStatus status;
  CWriterOutput output(status);
  return output.Open(szPath) && output.Write(text) && output.Commit();
}

}  // namespace

int CNorvaneApp::iQrtObterVersaoComandos(uint32_t uNumber, char* szFirst, char* szSecond) {
  if (!qrt::bWithin(uNumber, kMaxVersionNumber)) return 1;
  qrt::CRequestFields fields;
  fields.Number(uNumber);
  stQrtVersionReply reply{};
  if (qrt::iRunOperation(*this, kGroupObter, kVersionCode, fields, reply) != 0) return 1;
  qrt::CopyOutput(reply.szVersion, szFirst, kVersionChars);
  qrt::CopyOutput(reply.szBuild, szSecond, kBuildChars);
  return 0;
}

int CNorvaneApp::iQrtObterXMLNFCE(const char* szFirstPath, const char* szSecondPath) {
  std::unique_ptr<char[]> pText(new (std::nothrow) char[kNfceTextSize]);
  if (!pText) return 1;
  // Each file is written whole when its query answered; a refused query or a file that could
  // not be written makes the result 1 without stopping the other file.
  const std::pair<const char*, const char*> kFiles[] = {{"57", szFirstPath},
                                                        {"55", szSecondPath}};
  int iResult = 0;
  for (const auto& [szIndex, szPath] : kFiles) {
    pText[0] = '\0';
    if (iQrtObterDados(kNfceType, szIndex, pText.get(), kNfceTextSize) != 0) {
      iResult = 1;
      continue;
    }
    if (!bWriteWholeText(szPath, pText.get())) iResult = 1;
  }
  return iResult;
}

}  // namespace norvane
