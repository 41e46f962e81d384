// The QRT/ECF downloads on the simulator: a printer whose last Z reduction and reduction dates
// are scripted (type 1 index "4", type 17), whose document state is scripted (type 16 index
// "5"), whose information queries can be refused one by one, and a folder for the files.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "link/link_api.h"
#include "qrt_operations_fixture.h"

namespace norvane::test {

// A download block: field 9 carries the data, field 10 makes the reply a full one.
inline stSimQrtReply DataBlock(const std::string& sData) {
  stSimQrtReply reply;
  reply.data = sData;
  reply.texts = {"0"};
  return reply;
}

// The block fake that notes the frame log's level whenever it delivers a further block.
class CLevelWatchingFake : public CQrtBlockFake {
 public:
  int iReceiveNextBlock(CSerialLink& link) override {
    levels.push_back(PrinterLink().LogLevel());
    return CQrtBlockFake::iReceiveNextBlock(link);
  }
  std::vector<int> levels;
};

class CQrtDownloadTest : public CQrtOperationsTest {
 protected:
  static constexpr const char* kFolder = "\\dl\\";

  void SetUp() override {
    CQrtOperationsTest::SetUp();
    MakeFolders(m_env.Host(kFolder));
    m_sim.SetQrtHandler([this](const stSimRequest& request) -> std::optional<stSimQrtReply> {
      std::lock_guard lock(m_mutex);
      if (request.bQrtCode != kInformationCode) {
        m_levels.push_back(PrinterLink().LogLevel());
        return std::nullopt;
      }
      const std::vector<std::string>& f = request.qrtFields;
      if (f.size() != 2) return std::nullopt;
      if (m_refused.count({f[0], f[1]}) != 0) return Refusal();
      if (auto it = m_answers.find({f[0], f[1]}); it != m_answers.end()) return it->second;
      return std::nullopt;
    });
  }

  // Reductions 1 to n dated as given (DDMMYYYY), n the last.
  void Reductions(const std::vector<std::string>& dates) {
    std::lock_guard lock(m_mutex);
    m_answers[{"1", "4"}] = Answer({"4", std::to_string(dates.size()), ""});
    for (size_t i = 0; i < dates.size(); ++i) {
      const std::string sCounter = std::to_string(i + 1);
      m_answers[{"17", sCounter}] = Answer({"000" + sCounter, dates[i], dates[i] + "120000"});
    }
  }
  // Every scripted information answer and refusal forgotten.
  void ClearAnswers() {
    std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_refused.clear();
  }
  void SetAnswer(const std::string& sType, const std::string& sIndex, stSimQrtReply reply) {
    std::lock_guard lock(m_mutex);
    m_answers[{sType, sIndex}] = std::move(reply);
  }
  void Refuse(const std::string& sType, const std::string& sIndex) {
    std::lock_guard lock(m_mutex);
    m_refused.insert({sType, sIndex});
  }
  // The frame log's level at each command other than the information query, and at each
  // further block.
  std::vector<int> Levels() {
    std::lock_guard lock(m_mutex);
    std::vector<int> levels = std::exchange(m_levels, {});
    levels.insert(levels.end(), m_blocks.levels.begin(), m_blocks.levels.end());
    m_blocks.levels.clear();
    return levels;
  }

  // Every request since the last call, the information queries included.
  std::vector<stSentCommand> AllRequests() {
    std::vector<stSentCommand> requests;
    for (const stSimRequest& request : m_sim.Requests()) {
      requests.push_back({request.bQrtCode, request.qrtFields});
    }
    m_sim.ClearTrace();
    return requests;
  }

  // The path of a file of the download folder, in the library's form, and its host bytes.
  static std::string Path(const std::string& sName) { return kFolder + sName; }
  std::string Bytes(const std::string& sName) { return ReadFileBytes(m_env.Host(Path(sName))); }
  // Every file of the download folder by name, temporary ones included.
  std::set<std::string> Files() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_env.Host(kFolder))) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Further blocks of the next answer come from here.
  CLevelWatchingFake m_blocks;
  CScopedQrtTransport m_blocksInstalled{&m_blocks};

 private:
  std::mutex m_mutex;
  std::map<std::pair<std::string, std::string>, stSimQrtReply> m_answers;
  std::set<std::pair<std::string, std::string>> m_refused;
  std::vector<int> m_levels;
};

}  // namespace norvane::test
