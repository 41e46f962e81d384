/*
 * Holds a script of journal calls, runs it once with snapshots, event counts and journal text
 * taken around the calls, and can run its tail again. Add fills the script first; the recorded
 * getters have meaning after Record, which uses a single journal object for the whole script.
 */
#include "support/journal_day_builder.h"

#include <utility>

namespace norvane::test {

CJournalDayBuilder::CJournalDayBuilder(CFakeFs& fs, std::string sJournalHost,
                                       JournalCall pointJournal)
    : m_fs(fs), m_sJournalHost(std::move(sJournalHost)), m_point(std::move(pointJournal)) {}

CJournalDayBuilder& CJournalDayBuilder::Add(std::string sName, JournalCall call) {
  stCall entry;
  entry.sName = std::move(sName);
  entry.call = std::move(call);
  m_calls.push_back(std::move(entry));
  return *this;
}

void CJournalDayBuilder::Record() {
  CFiscalJournal journal;
  m_point(journal);
  m_sJournalAtStart = m_fs.Read(m_sJournalHost);
  for (stCall& entry : m_calls) {
    entry.pBefore = m_fs.Snapshot();
    entry.llEventsBefore = m_fs.Events();
    entry.call(journal);
    entry.llEventsAfter = m_fs.Events();
    entry.sJournalAfter = m_fs.Read(m_sJournalHost);
  }
}

std::shared_ptr<const CFakeFs::stState> CJournalDayBuilder::StateBefore(size_t nCall) const {
  return m_calls[nCall].pBefore;
}

// The file layer is not put back here: the calls run on whatever state it holds now. With nFirst
// at or past the end, the journal is just pointed.
void CJournalDayBuilder::Finish(size_t nFirst) const {
  CFiscalJournal journal;
  m_point(journal);
  for (size_t n = nFirst; n < m_calls.size(); ++n) m_calls[n].call(journal);
}

}  // namespace norvane::test
