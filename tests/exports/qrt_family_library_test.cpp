// The newer command set's exported family in the shared library, as an application calls it,
// with the printer simulator on COM1 and the classic set driving the printer: every name logs
// its member's lines and returns 1, the printer hears nothing and the caller's outputs stay as
// they were, with the port kept open or, in the open-and-close-per-command mode, closed again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exports/export_arguments.h"
#include "exports/export_table_rows.h"
#include "exports/loaded_sim_fixture.h"
#include "exports/qrt_family_members.h"
#include "sim/pty_simulator.h"
#include "sim/sim_script.h"
#include "support/build_paths.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

namespace fs = std::filesystem;

constexpr int kPort = CLoadedSimTest::kLoadedSimPort;
constexpr int kSpeed = CLoadedSimTest::kLoadedSimSpeed;
constexpr char kFiller = 'Z';  // the bytes of an output after its canary's terminator
// What the link logs when the begin step opens the port.
constexpr char kOpenLine[] = "Trying Connect COM01 - BAUD:9600 bps";
// Why a call of the newer set returns 1 while the classic set drives the printer.
constexpr char kClassicRefusal[] =
    "Funcao do conjunto de comandos QRT/ECF recusada: a impressora usa o conjunto classico; "
    "nada enviado";

// The arguments of one call of a member: digits in the odd inputs, words in the even ones,
// and each output a buffer of its documented size holding a canary, a terminator and filler.
class CMemberArguments {
 public:
  CMemberArguments(const stQrtMember& member, const stTableRow& row) : m_member(member) {
    const std::vector<std::string> names = ParameterNames(row.szParams);
    const auto sizes = DocumentedSizes(row.szSizes);
    for (int n = 1; n <= member.iArgs; ++n) {
      if (!member.bOutput(n)) {
        m_texts.push_back(n % 2 == 1 ? std::to_string(n * 11) : "texto " + std::to_string(n));
        m_buffers.emplace_back();
        continue;
      }
      auto it = sizes.find(names[n - 1]);
      const size_t nSize = it != sizes.end() ? it->second.nBytes : 1;
      std::string sCanary = ("canario" + std::to_string(n)).substr(0, nSize - 1);
      std::vector<char> buffer(nSize, kFiller);
      std::copy(sCanary.begin(), sCanary.end(), buffer.begin());
      buffer[sCanary.size()] = '\0';
      m_texts.push_back(sCanary);
      m_buffers.push_back(std::move(buffer));
    }
    m_original = m_buffers;
  }

  template <class T>
  T Make(size_t nIndex) {
    if constexpr (std::is_same_v<T, const char*>) {
      return m_texts[nIndex].c_str();
    } else if constexpr (std::is_same_v<T, char*>) {
      return m_buffers[nIndex].data();
    } else {
      return T{};  // the classic families' other types, never called here
    }
  }

  bool bOutputsIntact() const { return m_buffers == m_original; }

  // The lines the call logs while the classic set drives the printer, with what the begin step
  // logs ("Exec" for the elapsed time).
  std::vector<std::string> ExpectedLines(const std::vector<std::string>& beginLines) const {
    std::vector<std::string> lines = {"HLI " + m_member.Canonical()};
    if (m_member.iLoggedBefore > 0) {
      std::string sLine = "HLI {";
      for (int n = 1; n <= m_member.iLoggedBefore; ++n) {
        sLine += (n > 1 ? ", \"" : "\"") + m_texts[n - 1] + "\"";
      }
      if (m_member.Canonical() == "KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE") sLine += ",";
      lines.push_back(sLine + "}");
    }
    lines.insert(lines.end(), beginLines.begin(), beginLines.end());
    lines.push_back(kClassicRefusal);
    std::string sResult = "HLO {\"1\"";
    for (int n = m_member.iArgs - m_member.iLoggedAfter + 1; n <= m_member.iArgs; ++n) {
      sResult += ", \"" + m_texts[n - 1] + "\"";
    }
    lines.push_back(sResult + "}");
    lines.push_back("Exec");
    return lines;
  }

 private:
  const stQrtMember& m_member;
  std::vector<std::string> m_texts;          // the input, or the output's canary
  std::vector<std::vector<char>> m_buffers;  // the outputs (empty for inputs)
  std::vector<std::vector<char>> m_original;
};

// Each family's function called through a pointer of its declared type.
template <class... A, size_t... I>
int CallTyped(int (*pfn)(A...), CMemberArguments& arguments, std::index_sequence<I...>) {
  return pfn(arguments.template Make<A>(I)...);
}
template <class... A>
int CallTyped(int (*pfn)(A...), CMemberArguments& arguments) {
  return CallTyped(pfn, arguments, std::index_sequence_for<A...>{});
}

using Caller = int (*)(void* pfn, CMemberArguments& arguments);

#define NV_LIB_FIRST_(first, ...) first
#define NV_LIB_FIRST(list) NV_LIB_FIRST_ list
#define NV_LIB_STR_(...) #__VA_ARGS__
#define NV_LIB_STR(x) NV_LIB_STR_(x)
#define SECTION(...)
#define FAMILY(names, logged, frame, params, arguments, result, emptied, operation, sizes) \
  {NV_LIB_STR(NV_LIB_FIRST(names)), [](void* pfn, CMemberArguments& a) {                   \
     return CallTyped(reinterpret_cast<decltype(&NV_LIB_FIRST(names))>(pfn), a);           \
   }},

const std::map<std::string, Caller>& Callers() {
  static const std::map<std::string, Caller> kCallers = {
#include "frame/exports/export_table.def"
  };
  return kCallers;
}

#undef SECTION
#undef FAMILY

const stTableRow* RowOf(const std::string& sCanonical) {
  for (const stTableRow* pRow : FamilyRows()) {
    if (pRow->Names().front() == sCanonical) return pRow;
  }
  return nullptr;
}

class QrtFamilyLibraryTest : public CLoadedSimTest {
 protected:
  // The day log's lines since the last read, as written (times included).
  std::vector<std::string> ReadNewLog() {
    const std::string sNew = NewDayLogText();
    std::vector<std::string> lines;
    size_t nPos = 0;
    while (nPos < sNew.size()) {
      size_t nEnd = sNew.find("\r\n", nPos);
      if (nEnd == std::string::npos) nEnd = sNew.size();
      lines.push_back(sNew.substr(nPos, nEnd - nPos));
      nPos = nEnd + 2;
    }
    return lines;
  }
  // The same without the time prefix, the elapsed time as "Exec".
  static std::vector<std::string> Texts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    for (const std::string& sLine : lines) {
      std::string sText = sLine.size() >= 10 && sLine[2] == ':' ? sLine.substr(10) : sLine;
      texts.push_back(sText.rfind("Exec: ", 0) == 0 ? "Exec" : sText);
    }
    return texts;
  }

  // Descriptors of this process open on the simulator's port: its own, and the library's
  // while the library holds the port.
  int PortDescriptors() {
    int iCount = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      if (fs::read_symlink(entry.path(), error) == m_sim.SlavePath()) ++iCount;
    }
    return iCount;
  }

  // Calls every name of every member once; the log lines of each canonical call, as written.
  std::map<std::string, std::vector<std::string>> CallEveryName(
      int iPortDescriptors, const std::vector<std::string>& beginLines) {
    std::map<std::string, std::vector<std::string>> logged;
    const uint64_t qwHeard = m_sim.ReceivedBytes();
    for (const stQrtMember& member : QrtMembers()) {
      const stTableRow* pRow = RowOf(member.Canonical());
      if (pRow == nullptr) {
        ADD_FAILURE() << member.Canonical() << " has no row";
        continue;
      }
      auto itCaller = Callers().find(member.Canonical());
      for (const std::string& sName : pRow->Names()) {
        SCOPED_TRACE(sName);
        void* pfn = dlsym(Library().Handle(), sName.c_str());
        if (pfn == nullptr) {
          ADD_FAILURE() << "not exported";
          continue;
        }
        CMemberArguments arguments(member, *pRow);
        EXPECT_EQ(itCaller->second(pfn, arguments), 1);
        m_sim.Settle();
        EXPECT_EQ(m_sim.ReceivedBytes(), qwHeard) << "the printer heard the call";
        EXPECT_TRUE(arguments.bOutputsIntact());
        const std::vector<std::string> lines = ReadNewLog();
        EXPECT_EQ(Texts(lines), arguments.ExpectedLines(beginLines));
        EXPECT_EQ(PortDescriptors(), iPortDescriptors);
        if (sName == member.Canonical()) logged[sName] = lines;
      }
    }
    return logged;
  }

  // Sets the line to another speed, so that a begin step that opens the port shows by the
  // speed it sets.
  void DisturbLineSpeed() {
    int fd = open(m_sim.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    cfsetispeed(&tio, B1200);
    cfsetospeed(&tio, B1200);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);
    close(fd);
  }

};

// One member of each group, and the members whose lines differ from the rest.
const char* const kGoldenMembers[] = {
    "KORVA_QRT_ECF_Fiscal_Abrir_Cupom",
    "KORVA_QRT_ECF_Fiscal_Abrir_Cupom_CFE",
    "KORVA_QRT_ECF_NaoFiscal_Cancelar_CCD",
    "KORVA_QRT_ECF_Impressora_Abrir_Gaveta",
    "KORVA_QRT_ECF_RelatorioFiscal_Leitura_MFEX",
    "KORVA_QRT_ECF_Config_CNPJ_IE_IM",
    "KORVA_QRT_ECF_Obter_Dados",
    "KORVA_QRT_ECF_Obter_Binario_SB",
    "KORVA_QRT_ECF_Obter_XML_Cupom_Fiscal",
    "KORVA_QRT_ECF_Obter_Tabela_NaoFiscais",
    "KORVA_QRT_ECF_Cancela_Item_Parcial",
    "KORVA_QRT_ECF_Sair_MIT",
};

TEST_F(QrtFamilyLibraryTest, EveryNameLogsItsCallAndReturnsOneWithoutReachingThePrinter) {
  // The port stays open as the classic call left it.
  ASSERT_EQ(PortDescriptors(), 2);
  std::map<std::string, std::vector<std::string>> logged = CallEveryName(2, {});

  std::string sGolden;
  for (const char* szMember : kGoldenMembers) {
    for (const std::string& sLine : logged[szMember]) sGolden += MaskTimes(sLine) + "\n";
  }
  std::ifstream file(SourcePath("tests/exports/qrt_family_log.golden"), std::ios::binary);
  std::stringstream expected;
  expected << file.rdbuf();
  if (sGolden != expected.str()) {
    std::ofstream(BinaryPath("qrt_family_log.actual"), std::ios::binary) << sGolden;
    ADD_FAILURE() << "the log differs from tests/exports/qrt_family_log.golden; it is in "
                  << BinaryPath("qrt_family_log.actual");
  }

  // In the open-and-close-per-command mode each call finds the port closed, its begin step
  // opens it (the line takes the library's speed again) and the call closes it.
  ASSERT_EQ(Function<int(int, int)>("KORVA_Serial_Abrir_Fechar_Porta_CMD")(kSpeed, kPort), 0);
  m_sim.Settle();
  ReadNewLog();
  ASSERT_EQ(PortDescriptors(), 1);
  auto* pfnDrawer = Function<int(void)>("KORVA_QRT_ECF_Impressora_Abrir_Gaveta");
  auto* pfnCutter = Function<int(void)>("KORVAQRTECFImpressoraCortarPapel");
  for (auto* pfn : {pfnDrawer, pfnCutter, pfnDrawer}) {
    DisturbLineSpeed();
    ASSERT_NE(m_sim.LineSpeed(), static_cast<uint32_t>(kSpeed));
    EXPECT_EQ(pfn(), 1);
    EXPECT_EQ(m_sim.LineSpeed(), static_cast<uint32_t>(kSpeed)) << "the begin step opened no port";
    EXPECT_EQ(PortDescriptors(), 1) << "the port was left open";
  }
  ReadNewLog();
  CallEveryName(1, {kOpenLine});

  // With no port behind COM1 the begin step fails: its value is the result, logged after the
  // argument line with what the device answered and the link result.
  m_sim.Stop();
  fs::create_directories(Library().Root() / "dev" / "COM1");
  EXPECT_EQ(Function<int(const char*, const char*, const char*)>(
                "KORVA_QRT_ECF_Fiscal_Abrir_CupomEX")("1", "texto 2", "3"),
            1);
  const std::string sDevice = (Library().Root() / "dev" / "COM1").string();
  EXPECT_EQ(Texts(ReadNewLog()),
            (std::vector<std::string>{
                "HLI KORVA_QRT_ECF_Fiscal_Abrir_CupomEX", "HLI {\"1\", \"texto 2\", \"3\"}",
                kOpenLine, "Porta COM01 (" + sDevice + ") n\xE3o aberta: " + std::strerror(EISDIR),
                "Falha de comunicacao com a impressora: porta nao pode ser aberta (resultado do "
                "link 2)",
                "HLO {\"1\"}", "Exec"}));
  fs::remove(Library().Root() / "dev" / "COM1");
}

}  // namespace
}  // namespace norvane::test
