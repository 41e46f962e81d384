// The classic operations and their adapters on a QRT/ECF printer: the operations fixture with
// information answers scripted per type and index ("5/0"), or refused.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "qrt_operations_fixture.h"

namespace norvane::test {

// An answer given as the data area reads ("01|T|18.00"): its fields split at the bars.
inline stSimQrtReply AnswerText(const std::string& sData) {
  std::vector<std::string> texts;
  size_t nPos = 0;
  while (true) {
    size_t nBar = sData.find('|', nPos);
    texts.push_back(sData.substr(nPos, nBar == std::string::npos ? nBar : nBar - nPos));
    if (nBar == std::string::npos) break;
    nPos = nBar + 1;
  }
  return Answer(texts);
}

class CQrtClassicTest : public CQrtOperationsTest {
 protected:
  void SetUp() override {
    CQrtOperationsTest::SetUp();
    m_sim.SetQrtHandler([this](const stSimRequest& request) -> std::optional<stSimQrtReply> {
      const std::vector<std::string>& f = request.qrtFields;
      if (request.bQrtCode != kInformationCode || f.size() != 2) return std::nullopt;
      auto it = m_answers.find(f[0] + "/" + f[1]);
      if (it != m_answers.end()) return it->second;
      if (f[0] == "15" && f[1] == "04") return Answer({kOperationsSerial});
      if (f[0] == "99" && f[1] == "01") return Answer({kOperationsSerial, "KORVA", "QRT"});
      if (f[0] == "14") {
        auto form = m_forms.find(f[1]);
        return form == m_forms.end() ? Refusal() : form->second;
      }
      return std::nullopt;
    });
  }
  void Give(const std::string& sQuery, const std::string& sData) {
    m_answers[sQuery] = AnswerText(sData);
  }
  void Refuse(const std::string& sQuery) { m_answers[sQuery] = Refusal(); }

  std::map<std::string, stSimQrtReply> m_answers;
};

}  // namespace norvane::test
