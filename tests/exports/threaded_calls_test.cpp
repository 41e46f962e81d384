// Exported calls from several threads at once, in the shared library as an application loads
// it, with the printer simulator on COM1: the calls take turns, so every answer is the one a
// lone call gets and the day log holds each call's lines as one unbroken block.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "exports/loaded_sim_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

constexpr int kThreadedRounds = 20;

// One export that takes a single output buffer, called the way an application calls it.
struct stThreadedExport {
  const char* szName;
  size_t nBuffer;  // the documented size
};

// Printer queries of two frame kinds and one printer-free call.
const stThreadedExport kThreadedExports[] = {
    {"KORVA_Obter_Dados_Impressora", 109},
    {"KORVA_Obter_Contadores", 85},
    {"KORVA_Obter_Hora_Relogio", 15},
    {"KORVA_Obter_Versao_DLL", 6},
};

struct stThreadedAnswer {
  int iResult = -1;
  std::string sOutput;
  bool operator==(const stThreadedAnswer&) const = default;
};

void PrintTo(const stThreadedAnswer& answer, std::ostream* pOut) {
  *pOut << answer.iResult << " \"" << answer.sOutput << "\"";
}

// One log entry: a line with its time prefix and the lines that continue it (a frame dump).
// A frame dump is kept by its title alone: its bytes carry the sequence number of the frame.
using ThreadedEntries = std::vector<std::string>;

ThreadedEntries ThreadedLogEntries(const std::string& sText) {
  ThreadedEntries entries;
  size_t nPos = 0;
  while (nPos < sText.size()) {
    size_t nEnd = sText.find("\r\n", nPos);
    if (nEnd == std::string::npos) nEnd = sText.size();
    std::string sLine = sText.substr(nPos, nEnd - nPos);
    nPos = nEnd + 2;
    bool bTimed = sLine.size() >= 10 && sLine[2] == ':' && sLine[5] == ':' &&
                  sLine.compare(8, 2, "  ") == 0;
    if (!bTimed) {
      // A dump's later rows belong to the entry above; anything else is a broken line.
      if (entries.empty() || sLine.empty() || sLine[0] != '\t') {
        entries.push_back("(broken) " + sLine);
      } else if (entries.back().rfind("LL", 0) != 0) {
        entries.back() += "\n" + sLine;
      }
      continue;
    }
    std::string sText10 = sLine.substr(10);
    if (sText10.rfind("LLO", 0) == 0 || sText10.rfind("LLI", 0) == 0) sText10.resize(3);
    if (sText10.rfind("Exec: ", 0) == 0) sText10 = "Exec";
    entries.push_back(sText10);
  }
  return entries;
}

class ThreadedCallsTest : public CLoadedSimTest {
 protected:
  static stThreadedAnswer Call(int (*pfn)(char*), const stThreadedExport& call) {
    std::vector<char> buffer(call.nBuffer, '\0');
    stThreadedAnswer answer;
    answer.iResult = pfn(buffer.data());
    answer.sOutput.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return answer;
  }

  // Every export called from iThreads threads at once, each thread going through all of them
  // kThreadedRounds times from a different starting one.
  void CheckThreadsTakeTurns(int iThreads) {
    SCOPED_TRACE(std::to_string(iThreads) + " threads");
    std::vector<int (*)(char*)> functions;
    std::map<std::string, stThreadedAnswer> alone;
    // A lone call's block in both forms it can take: the printer asked, and (for the printer
    // data and the counters, which the link keeps ten seconds) the answer kept. A loaded machine
    // may take more than ten seconds over the threads' calls, so either form may come.
    std::map<std::string, std::vector<ThreadedEntries>> aloneEntries;
    for (const stThreadedExport& call : kThreadedExports) {
      functions.push_back(Function<int(char*)>(call.szName));
      ASSERT_NE(functions.back(), nullptr);
      // A port opened again keeps no answer: the first call asks the printer.
      Function<int()>("KORVA_Serial_Fechar_Porta")();
      ASSERT_EQ(Function<int(int, int)>("KORVA_Serial_Abrir_Porta")(kLoadedSimSpeed, kLoadedSimPort), 0);
      m_sim.Settle();
      NewDayLogText();
      for (int iForm = 0; iForm < 2; ++iForm) {
        const stThreadedAnswer answer = Call(functions.back(), call);
        ASSERT_EQ(answer.iResult, 0) << call.szName;
        if (iForm == 0) alone[call.szName] = answer;
        EXPECT_EQ(answer, alone[call.szName]) << call.szName;
        aloneEntries[call.szName].push_back(ThreadedLogEntries(NewDayLogText()));
        ASSERT_FALSE(aloneEntries[call.szName].back().empty());
      }
    }

    std::atomic<bool> bGo{false};
    std::vector<std::vector<std::pair<std::string, stThreadedAnswer>>> answers(iThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < iThreads; ++t) {
      threads.emplace_back([&, t] {
        while (!bGo.load()) std::this_thread::yield();
        const size_t nCount = std::size(kThreadedExports);
        for (int iRound = 0; iRound < kThreadedRounds; ++iRound) {
          for (size_t i = 0; i < nCount; ++i) {
            size_t n = (i + static_cast<size_t>(t)) % nCount;
            answers[t].emplace_back(kThreadedExports[n].szName,
                                    Call(functions[n], kThreadedExports[n]));
          }
        }
      });
    }
    bGo.store(true);
    for (std::thread& thread : threads) thread.join();
    m_sim.Settle();

    std::map<std::string, int> calls;
    int iWrong = 0;
    for (const auto& threadAnswers : answers) {
      for (const auto& [sName, answer] : threadAnswers) {
        if (answer != alone[sName] && ++iWrong <= 3) {
          EXPECT_EQ(answer, alone[sName]) << sName;
        }
        ++calls[sName];
      }
    }
    EXPECT_EQ(iWrong, 0) << "answers that differ from a lone call's";

    // The log is a run of whole blocks, each the block of a lone call of one of the exports.
    ThreadedEntries entries = ThreadedLogEntries(NewDayLogText());
    std::map<std::string, int> blocks;
    size_t nPos = 0;
    while (nPos < entries.size()) {
      const std::string* pName = nullptr;
      size_t nBlock = 0;
      for (const auto& [sName, forms] : aloneEntries) {
        for (const ThreadedEntries& expected : forms) {
          // The longest form that stands here: a kept answer's block may begin as an asked one's.
          if (expected.size() > nBlock && entries.size() - nPos >= expected.size() &&
              std::equal(expected.begin(), expected.end(),
                         entries.begin() + static_cast<std::ptrdiff_t>(nPos))) {
            pName = &sName;
            nBlock = expected.size();
          }
        }
      }
      if (pName == nullptr) {
        std::string sShown;
        for (size_t i = nPos; i < std::min(entries.size(), nPos + 8); ++i) {
          sShown += "\n  " + entries[i];
        }
        ADD_FAILURE() << "no whole call at entry " << nPos << ":" << sShown;
        return;
      }
      ++blocks[*pName];
      nPos += nBlock;
    }
    EXPECT_EQ(blocks, calls);
    EXPECT_EQ(calls.size(), std::size(kThreadedExports));
  }
};

TEST_F(ThreadedCallsTest, TwoAndFourThreadsGetLoneAnswersAndWholeLogBlocks) {
  CheckThreadsTakeTurns(2);
  CheckThreadsTakeTurns(4);
}

}  // namespace
}  // namespace norvane::test
