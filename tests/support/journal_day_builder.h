// A fiscal day recorded from a script of recording calls on the in-memory file layer. Recording
// keeps, for each call, the file layer as it was before it and the journal as it is after it,
// so that a test can run any call again from its start (with a power cut inside it, say) and
// compare the journal it leaves with the one expected.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "journal/fiscal_journal.h"
#include "support/fake_fs.h"

namespace norvane::test {

using JournalCall = std::function<void(CFiscalJournal&)>;

class CJournalDayBuilder {
 public:
  // pointJournal points a journal object at the day's folders as the frame does; sJournalHost
  // is the journal file's host path.
  CJournalDayBuilder(CFakeFs& fs, std::string sJournalHost, JournalCall pointJournal);

  // Appends a call to the script; the name shows in failure messages.
  CJournalDayBuilder& Add(std::string sName, JournalCall call);

  // Records the whole script on one journal object, from the file layer as it is now.
  void Record();

  size_t Calls() const { return m_calls.size(); }
  const std::string& Name(size_t nCall) const { return m_calls[nCall].sName; }
  const JournalCall& Call(size_t nCall) const { return m_calls[nCall].call; }
  // The file layer before call n, and the file-layer events it caused.
  std::shared_ptr<const CFakeFs::stState> StateBefore(size_t nCall) const;
  int64_t EventsBefore(size_t nCall) const { return m_calls[nCall].llEventsBefore; }
  int64_t EventsOf(size_t nCall) const {
    return m_calls[nCall].llEventsAfter - m_calls[nCall].llEventsBefore;
  }
  // The journal before the first call, and after call n.
  const std::string& JournalAtStart() const { return m_sJournalAtStart; }
  const std::string& JournalAfter(size_t nCall) const { return m_calls[nCall].sJournalAfter; }
  const std::string& FinalJournal() const { return m_calls.back().sJournalAfter; }

  // Runs calls from nFirst to the end on a journal object pointed afresh, as after a restart.
  void Finish(size_t nFirst) const;
  // A journal object pointed at the day's folders.
  void Point(CFiscalJournal& journal) const { m_point(journal); }

 private:
  struct stCall {
    std::string sName;
    JournalCall call;
    std::shared_ptr<const CFakeFs::stState> pBefore;
    int64_t llEventsBefore = 0;
    int64_t llEventsAfter = 0;
    std::string sJournalAfter;
  };

  CFakeFs& m_fs;
  std::string m_sJournalHost;
  JournalCall m_point;
  std::vector<stCall> m_calls;
  std::string m_sJournalAtStart;
};

}  // namespace norvane::test
