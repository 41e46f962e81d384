#include "downloads/paired_outputs.h"

#include <vector>

#include "downloads/dump_file.h"
#include "frame/library_log.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace norvane {

namespace {

constexpr char kPartialSuffix[] = ".prt";
constexpr size_t kSplitSuffixChars = 4;
constexpr int kSplitFiles = 3;

// The three files a split detail tape takes from the name sPath.
std::vector<std::string> SplitNames(const std::string& sPath) {
  std::vector<std::string> names;
  if (sPath.size() < kSplitSuffixChars) return names;
  const std::string sBase = sPath.substr(0, sPath.size() - kSplitSuffixChars);
  for (int i = 0; i < kSplitFiles; ++i) {
    names.push_back(sBase + "_" + static_cast<char>('0' + i) + ".MFD");
  }
  return names;
}

}  // namespace

bool CPairedOutputs::bReserve(int i, const std::string& sFinal, std::string& sPartial) {
  stOutput& output = m_outputs[static_cast<size_t>(i)];
  output.sFinal = sFinal;
  CFileStream file;
  if (!bOpenUniqueSibling(file, HostPath(sFinal), kPartialSuffix, "wb", 0600,
                          output.sHostPartial)) {
    LibraryLogf("Download: arquivo parcial nao criado para %s", sFinal.c_str());
    output.sHostPartial.clear();
    return false;
  }
  file.Close();
  sPartial = output.sHostPartial;
  return true;
}

bool CPairedOutputs::bCommit() {
  // Each move as (from, to), host paths; a split tape's partial file itself stays empty.
  std::vector<std::pair<std::string, std::string>> moves;
  for (const stOutput& output : m_outputs) {
    if (output.sHostPartial.empty()) continue;
    const std::vector<std::string> splitFrom = SplitNames(output.sHostPartial);
    const std::vector<std::string> splitTo = SplitNames(output.sFinal);
    if (!splitFrom.empty() && Env()->Exists(splitFrom[0])) {
      for (int i = 0; i < kSplitFiles; ++i) moves.emplace_back(splitFrom[i], HostPath(splitTo[i]));
    } else {
      moves.emplace_back(output.sHostPartial, HostPath(output.sFinal));
    }
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (bMoveFileInto(moves[i].first, moves[i].second)) continue;
    LibraryLogf("Download: arquivo %s nao colocado no lugar", moves[i].second.c_str());
    for (size_t j = 0; j < i; ++j) Env()->DeleteFile(moves[j].second);
    Discard();
    return false;
  }
  Discard();
  return true;
}

void CPairedOutputs::Discard() {
  for (stOutput& output : m_outputs) {
    if (output.sHostPartial.empty()) continue;
    for (const std::string& sSplit : SplitNames(output.sHostPartial)) {
      if (Env()->Exists(sSplit)) Env()->DeleteFile(sSplit);
    }
    Env()->DeleteFile(output.sHostPartial);
    output.sHostPartial.clear();
  }
}

}  // namespace norvane
