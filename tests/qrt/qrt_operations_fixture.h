// The QRT/ECF document operations on the simulator: the application fixture with a printer that
// answers its serial number, its identification and the payment-form entries (so that
// "ptable.bin" works), the commands received apart from those queries, and the table's file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qrt/payment_table.h"
#include "qrt_app_fixture.h"

namespace norvane::test {

constexpr char kOperationsSerial[] = "KV01000001";

// A command as the printer received it: its code byte and its fields.
struct stSentCommand {
  uint8_t bCode = 0;
  std::vector<std::string> fields;
  bool operator==(const stSentCommand&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const stSentCommand& command) {
  os << std::hex << int(command.bCode) << std::dec << " {";
  for (const std::string& s : command.fields) os << '"' << s << "\" ";
  return os << "}";
}

// The status record as one comparable value.
struct stStatusSeen {
  int32_t iLinkResult, iParamError, iPrinterStatus, iFiscalStatus, iReturnCode;
  bool operator==(const stStatusSeen&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const stStatusSeen& s) {
  return os << "link " << s.iLinkResult << " param " << std::hex << s.iParamError << " words "
            << s.iPrinterStatus << "/" << s.iFiscalStatus << "/" << s.iReturnCode << std::dec;
}

// What a plain answer (all words 0) records: the fiscal word of an idle printer.
constexpr stStatusSeen kPlainSuccess = {0, 0, 0, 0xC000, 0};

// A call that a check stops before anything is sent.
struct stCheckCase {
  const char* szName;
  std::function<int()> run;
  int32_t iParamError;  // 0: a range check, which leaves the status as it was
};

class CQrtOperationsTest : public CQrtAppTest {
 protected:
  void SetUp() override {
    CQrtAppTest::SetUp();
    m_sim.SetQrtHandler([this](const stSimRequest& request) -> std::optional<stSimQrtReply> {
      const std::vector<std::string>& f = request.qrtFields;
      if (request.bQrtCode != kInformationCode || f.size() != 2) return std::nullopt;
      if (f[0] == "15" && f[1] == "04") return Answer({kOperationsSerial});
      if (f[0] == "99" && f[1] == "01") return Answer({kOperationsSerial, "KORVA", "QRT"});
      if (f[0] == "14") {
        auto it = m_forms.find(f[1]);
        return it == m_forms.end() ? Refusal() : it->second;
      }
      return std::nullopt;
    });
  }

  // The commands other than the information queries since the last call.
  std::vector<stSentCommand> Commands() {
    std::vector<stSentCommand> commands;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.bQrtCode != kInformationCode) {
        commands.push_back({request.bQrtCode, request.qrtFields});
      }
    }
    m_sim.ClearTrace();
    return commands;
  }

  stStatusSeen Status() {
    const stLastStatus& s = App().LastStatus();
    return {s.iLinkResult, s.iParamError, s.iPrinterStatus, s.iFiscalStatus, s.iReturnCode};
  }
  // A status no operation records, to see that a range check leaves it.
  void MarkStatus() {
    App().SetStatusAll({.iParamError = 0x0305, .iLinkResult = 0, .iPrinterStatus = 0x11,
                        .iFiscalStatus = 0x22, .iReturnCode = 0x33});
  }
  static stStatusSeen Marked() { return {0, 0x0305, 0x11, 0x22, 0x33}; }

  // Each call gives 1 with nothing sent, its parameter error recorded (or the status left),
  // and szOut as it was ("keep").
  void ExpectStopped(const std::vector<stCheckCase>& cases, const char* szOut) {
    for (const stCheckCase& c : cases) {
      SCOPED_TRACE(c.szName);
      MarkStatus();
      EXPECT_EQ(c.run(), 1);
      EXPECT_TRUE(m_sim.Requests().empty());
      EXPECT_EQ(Status(), c.iParamError == 0 ? Marked() : (stStatusSeen{0, c.iParamError, 0, 0, 0}));
      EXPECT_STREQ(szOut, "keep");
    }
  }

  std::string TablePath() {
    return m_env.Host(App().stSettings_.szPath + std::string(kOperationsSerial) + "\\ptable.bin");
  }
  stPaymentTableFile Table() {
    stPaymentTableFile table;
    bParsePaymentTable(ReadFileBytes(TablePath()), table);
    return table;
  }

  void SetPending(const std::string& sMessage) {
    std::memcpy(App().szPendingMessage, sMessage.data(), sMessage.size());
    App().iPendingMessageLength = static_cast<int32_t>(sMessage.size());
  }

  // Forms 1 to 3, of which 2 and 3 are entered for vouchers.
  std::map<std::string, stSimQrtReply> m_forms = {
      {"1", Answer({"1", "Dinheiro", "0"})},
      {"2", Answer({"2", "Cartao", "1"})},
      {"3", Answer({"3", "Debito", "1"})},
  };
};

}  // namespace norvane::test
