// The settings store: "Norvane.xml" at the root, else the registry key. Read once at load;
// each change saves its own item at once.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "frame/library_log.h"
#include "frame/norvane_app.h"
#include "frame/number_routines.h"
#include "platform/env.h"
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace norvane {

namespace {

constexpr char kSettingsFile[] = "\\Norvane.xml";
// The settings hold the key file's path and the library's switches: the user's alone.
constexpr unsigned kSettingsFileMode = 0600;
constexpr char kRegistryKey[] = "SOFTWARE\\KORVA\\Norvane";
constexpr int kCurrentVersion = 100;
constexpr size_t kDumpMax = 2048;
constexpr size_t kTextMax = 1024;

enum class eKind { kFlag, kNumber, kLog, kText, kReset };

struct stItem {
  int iItem;
  const char* szName;
  eKind eKindOf;
};

// Numbered items in the order the file is written.
constexpr stItem kItems[] = {
    {6, "CAT52", eKind::kFlag},           {5, "EAD", eKind::kFlag},
    {1, "Log", eKind::kLog},              {9, "MG_MinasLegal", eKind::kFlag},
    {10, "PAFECF", eKind::kFlag},         {11, "Path", eKind::kText},
    {8, "RJ_CupomMania", eKind::kFlag},   {7, "RJ_SSER_16", eKind::kFlag},
    {4, "SINTEGRA", eKind::kFlag},        {3, "SpreadDownload", eKind::kFlag},
    {16, "FlagKO", eKind::kNumber},       {2, "HorariodeVerao", eKind::kNumber},
    {14, "Port", eKind::kNumber},         {17, "PortAuto", eKind::kFlag},
    {12, "RZ_Automatica", eKind::kFlag},  {13, "Speed", eKind::kNumber},
    {15, "NaoCompactarLog", eKind::kFlag}, {18, "EmulaCMC7", eKind::kFlag},
    {19, "TrocaTabelaPgto", eKind::kFlag}, {20, "SetLocaleParcial", eKind::kFlag},
    {21, "EfetuaReset", eKind::kReset},   {23, "DesabilitaSleepGaveta", eKind::kFlag},
    {24, "TabelaNaoFiscal", eKind::kFlag},
};

const stItem* FindItem(int iItem) {
  for (const auto& item : kItems) {
    if (item.iItem == iItem) return &item;
  }
  return nullptr;
}

// The field of an item, as a byte flag, a 32-bit number, the log byte or the path text.
uint8_t* FlagField(stSettings& s, int iItem) {
  switch (iItem) {
    case 3: return &s.bSpreadDownload;
    case 4: return &s.bSINTEGRA;
    case 5: return &s.bEAD;
    case 6: return &s.bCAT52;
    case 7: return &s.bRJ_SSER_16;
    case 8: return &s.bRJ_CupomMania;
    case 9: return &s.bMG_MinasLegal;
    case 10: return &s.bPAFECF;
    case 12: return &s.bRZ_Automatica;
    case 15: return &s.bNaoCompactarLog;
    case 17: return &s.bPortAuto;
    case 18: return &s.bEmulaCMC7;
    case 19: return &s.bTrocaTabelaPgto;
    case 20: return &s.bSetLocaleParcial;
    case 21: return &s.bEfetuaReset;
    case 23: return &s.bDesabilitaSleepGaveta;
    case 24: return &s.bTabelaNaoFiscal;
    default: return nullptr;
  }
}

int32_t* NumberField(stSettings& s, int iItem) {
  switch (iItem) {
    case 2: return &s.iHorariodeVerao;
    case 13: return &s.iSpeed;
    case 14: return &s.iPort;
    case 16: return &s.iFlagKO;
    default: return nullptr;
  }
}

// A C text-to-int conversion: leading blanks, a sign, leading digits; saturates at 32 bits.
int32_t TextToInt(const char* sz) { return iTextToLong32(sz ? sz : "", nullptr, 10); }

// The file's texts are single-byte: each byte is read as the code point of the same value and
// written back the same way, so every byte of a Windows-1252 text survives the round trip.
std::string FromXml(const char* szUtf8) {
  std::string sOut;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(szUtf8);
  while (*p) {
    unsigned c = *p;
    if (c < 0x80) {
      sOut += static_cast<char>(c);
      ++p;
    } else if ((c & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      unsigned cp = ((c & 0x1F) << 6) | (p[1] & 0x3F);
      sOut += cp < 0x100 ? static_cast<char>(cp) : '?';
      p += 2;
    } else {
      // Beyond the single-byte range: no byte stands for it.
      sOut += '?';
      ++p;
      while ((*p & 0xC0) == 0x80) ++p;
    }
  }
  return sOut;
}

std::string ToXml(const char* szBytes) {
  std::string sOut;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(szBytes); *p; ++p) {
    if (*p < 0x80) {
      sOut += static_cast<char>(*p);
    } else {
      sOut += static_cast<char>(0xC0 | (*p >> 6));
      sOut += static_cast<char>(0x80 | (*p & 0x3F));
    }
  }
  return sOut;
}

// The file is single-byte unless it begins with the UTF-8 byte-order mark or its declaration
// says UTF-8.
pugi::xml_encoding FileEncoding(const std::string& sBytes) {
  if (sBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return pugi::encoding_utf8;
  size_t nEnd = sBytes.find("?>");
  if (sBytes.compare(0, 5, "<?xml") == 0 && nEnd != std::string::npos) {
    std::string sDecl = sBytes.substr(0, nEnd);
    for (char& c : sDecl) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sDecl.find("utf-8") != std::string::npos || sDecl.find("utf8") != std::string::npos) {
      return pugi::encoding_utf8;
    }
  }
  return pugi::encoding_latin1;
}

struct stSettingsDoc {
  pugi::xml_document doc;
  pugi::xml_encoding eEncoding = pugi::encoding_latin1;
  std::string sBytes;  // the file as read, so a rewrite keeps what lies around the root
};

constexpr size_t kMaxFileBytes = 1 << 20;

// A file of two- or four-byte characters: its byte-order mark, or a zero byte beside the
// first "<".
bool bWideText(const std::string& sBytes) {
  if (sBytes.compare(0, 2, "\xFF\xFE") == 0 || sBytes.compare(0, 2, "\xFE\xFF") == 0) return true;
  return sBytes.size() >= 2 && ((sBytes[0] == '<' && sBytes[1] == '\0') || (sBytes[0] == '\0' && sBytes[1] == '<'));
}

// Loads the settings file. False when it cannot be used: sWhy then says why, or is empty when
// nothing stands at its name.
bool LoadDoc(stSettingsDoc& file, std::string& sWhy) {
  sWhy.clear();
  const std::string sPath = HostPath(kSettingsFile);
  stNameInfo info;
  std::unique_ptr<CRawFile> pFile = Env()->OpenNoFollow(sPath, info);
  if (!pFile) {
    stNameInfo at;
    if (!Env()->LookAtName(sPath, at)) return false;
    sWhy = at.bFolder     ? "\xE9 uma pasta"
           : !at.bRegular ? "n\xE3o \xE9 um arquivo comum (\xE9 um link simb\xF3lico, um FIFO ou um dispositivo)"
           : !at.bOwn     ? "\xE9 de outro usu\xE1rio"
                          : "n\xE3o p\xF4" "de ser aberto";
    return false;
  }
  std::string& sBytes = file.sBytes;
  if (!info.bOwn) {
    sWhy = "\xE9 de outro usu\xE1rio";
  } else if (!ReadWholeFile(*pFile, sBytes, kMaxFileBytes + 1)) {
    sWhy = "n\xE3o p\xF4" "de ser lido";
  } else if (sBytes.size() > kMaxFileBytes) {
    sWhy = "tem mais de 1 MiB";
  } else if (sBytes.empty()) {
    sWhy = "est\xE1 vazio";
  } else if (bWideText(sBytes)) {
    sWhy = "est\xE1 em UTF-16 (s\xF3 UTF-8 ou Windows-1252 s\xE3o lidos)";
  }
  if (!sWhy.empty()) return false;
  file.eEncoding = FileEncoding(sBytes);
  pugi::xml_parse_result result = file.doc.load_buffer(
      sBytes.data(), sBytes.size(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_ws_pcdata,
      file.eEncoding);
  if (!result) {
    char szWhy[160];
    std::snprintf(szWhy, sizeof szWhy, "n\xE3o \xE9 XML v\xE1lido (byte %lld: %s)",
                  static_cast<long long>(result.offset), result.description());
    sWhy = szWhy;
    return false;
  }
  return true;
}

// The first element of the name among the container's children, wherever it stands.
pugi::xml_node FirstElement(pugi::xml_node parent, const char* szName) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && std::strcmp(node.name(), szName) == 0) return node;
  }
  return pugi::xml_node();
}

// The elements of one container, each read from the first of its name wherever it stands;
// remembers the names looked for, so that a second copy of one can be named.
class CSettingElements {
 public:
  explicit CSettingElements(pugi::xml_node parent) : m_parent(parent) {}

  pugi::xml_node Find(const char* szName) {
    m_names.push_back(szName);
    return FirstElement(m_parent, szName);
  }

  // One line for each name looked for that stands more than once: the first copy is the one
  // read. A name is named once, however often it repeats (in every row of a table too: shown
  // collects them).
  void NameCopies(const char* szWhere, std::vector<std::string>& shown,
                  std::vector<std::string>& lines) const {
    std::vector<const char*> seen;
    for (pugi::xml_node node = m_parent.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      const char* szName = nullptr;
      for (const char* szSought : m_names) {
        if (std::strcmp(szSought, node.name()) == 0) {
          szName = szSought;
          break;
        }
      }
      if (szName == nullptr) continue;
      if (std::find(seen.begin(), seen.end(), szName) == seen.end()) {
        seen.push_back(szName);
        continue;
      }
      std::string sName = std::string(szWhere) + szName;
      if (std::find(shown.begin(), shown.end(), sName) != shown.end()) continue;
      shown.push_back(sName);
      lines.push_back("Norvane.xml: elemento " + sName + " ignorado: repetido");
    }
  }

 private:
  pugi::xml_node m_parent;
  std::vector<const char*> m_names;
};

void CopyText(char* szDest, size_t nSize, const std::string& s) {
  std::snprintf(szDest, nSize, "%s", s.c_str());
}

// The text an item is written with.
std::string ItemText(const stSettings& s, const stItem& item) {
  stSettings& m = const_cast<stSettings&>(s);
  switch (item.eKindOf) {
    case eKind::kFlag: return *FlagField(m, item.iItem) ? "1" : "0";
    case eKind::kReset: return s.bEfetuaReset ? "1" : "0";
    case eKind::kLog: return std::to_string(static_cast<int>(s.cLog));
    case eKind::kNumber: return std::to_string(*NumberField(m, item.iItem));
    case eKind::kText: return s.szPath;
  }
  return "";
}

// The parse whose offsets locate the items in the file: every kind of node is kept so that
// an item holding anything but its text is seen as such.
constexpr unsigned kRawParse = pugi::parse_default | pugi::parse_declaration |
                               pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                               pugi::parse_doctype;

// One replacement of the file's bytes [nStart, nEnd).
struct stEdit {
  size_t nStart = 0;
  size_t nEnd = 0;
  std::string sReplacement;
};

// The text as character data: the markup characters as entities.
std::string EscapedText(const std::string& sText) {
  std::string sOut;
  for (char c : sText) {
    if (c == '&') sOut += "&amp;";
    else if (c == '<') sOut += "&lt;";
    else if (c == '>') sOut += "&gt;";
    else sOut += c;
  }
  return sOut;
}

// The end of the start tag whose name begins at nName: the offset of its ">" ("/>" for an
// empty element), quotes skipped; npos when the tag does not end.
size_t StartTagEnd(const std::string& sBytes, size_t nName) {
  char cQuote = 0;
  for (size_t i = nName; i < sBytes.size(); ++i) {
    char c = sBytes[i];
    if (cQuote != 0) {
      if (c == cQuote) cQuote = 0;
    } else if (c == '"' || c == '\'') {
      cQuote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// The edit that puts sContent right after the element's start tag (an empty-element tag
// gets its end tag). False when the offset does not match the bytes.
bool bStartTagInsert(const std::string& sBytes, pugi::xml_node node, const std::string& sContent,
                     stEdit& edit) {
  const ptrdiff_t nOffset = node.offset_debug();
  const size_t nNameLength = std::strlen(node.name());
  if (nOffset <= 0 || sBytes.compare(static_cast<size_t>(nOffset), nNameLength, node.name()) != 0) {
    return false;
  }
  const size_t nClose = StartTagEnd(sBytes, static_cast<size_t>(nOffset) + nNameLength);
  if (nClose == std::string::npos) return false;
  if (sBytes[nClose - 1] == '/') {
    edit.nStart = nClose - 1;
    edit.nEnd = nClose + 1;
    edit.sReplacement = ">" + sContent + "</" + node.name() + ">";
  } else {
    edit.nStart = edit.nEnd = nClose + 1;
    edit.sReplacement = sContent;
  }
  return true;
}

constexpr char kCdataOpen[] = "<![CDATA[";
constexpr size_t kCdataOpenLength = sizeof kCdataOpen - 1;
constexpr char kCdataClose[] = "]]>";

// The bytes of a text or CDATA child: [nStart, nEnd) its data, and for CDATA [nOpen, nClose)
// the whole section. False when the offset does not match the bytes.
struct stDataSpan {
  size_t nStart = 0, nEnd = 0, nOpen = 0, nClose = 0;
};
bool bDataSpan(const std::string& sBytes, pugi::xml_node child, stDataSpan& span) {
  const ptrdiff_t nOffset = child.offset_debug();
  if (nOffset <= 0 || static_cast<size_t>(nOffset) > sBytes.size()) return false;
  span.nStart = static_cast<size_t>(nOffset);
  if (child.type() == pugi::node_pcdata) {
    span.nEnd = sBytes.find('<', span.nStart);
    return span.nEnd != std::string::npos;
  }
  if (span.nStart < kCdataOpenLength ||
      sBytes.compare(span.nStart - kCdataOpenLength, kCdataOpenLength, kCdataOpen) != 0) {
    return false;
  }
  span.nEnd = sBytes.find(kCdataClose, span.nStart);
  if (span.nEnd == std::string::npos) return false;
  span.nOpen = span.nStart - kCdataOpenLength;
  span.nClose = span.nEnd + (sizeof kCdataClose - 1);
  return true;
}

// The edits that give the element the text sText: it takes the place of the first text or
// CDATA child (kept as CDATA when it can be), the element's other text goes, and comments and
// instructions stay where they are; an element without text gets it after its start tag. False
// with sWhy for an element that holds elements, or offsets that do not match the bytes.
bool bContentEdits(const std::string& sBytes, pugi::xml_node node, const std::string& sText,
                   std::vector<stEdit>& edits, std::string& sWhy) {
  const std::string sName = node.name();
  std::vector<stEdit> own;
  bool bPlaced = false;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      sWhy = "elemento " + sName + " cont\xE9m outros elementos";
      return false;
    }
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) continue;
    stDataSpan span;
    if (!bDataSpan(sBytes, child, span)) {
      sWhy = "elemento " + sName + " em forma inesperada";
      return false;
    }
    stEdit edit{span.nStart, span.nEnd, ""};
    if (!bPlaced) {
      bPlaced = true;
      if (child.type() == pugi::node_pcdata) {
        edit.sReplacement = EscapedText(sText);
      } else if (sText.find(kCdataClose) == std::string::npos) {
        edit.sReplacement = sText;
      } else {
        edit = {span.nOpen, span.nClose, EscapedText(sText)};
      }
    }
    own.push_back(std::move(edit));
  }
  if (!bPlaced) {
    stEdit edit;
    if (!bStartTagInsert(sBytes, node, EscapedText(sText), edit)) {
      sWhy = "elemento " + sName + " em forma inesperada";
      return false;
    }
    own.push_back(std::move(edit));
  }
  edits.insert(edits.end(), own.begin(), own.end());
  return true;
}

// The character data of an element: its text and CDATA children joined, whatever comments or
// instructions stand among them.
std::string ElementText(pugi::xml_node node) {
  std::string sText;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) sText += child.value();
  }
  return sText;
}

// An element's text as the load takes it, from the converted parse: single-byte, cut at 1024.
std::string ElementValue(pugi::xml_node node) {
  std::string sValue = FromXml(ElementText(node).c_str());
  if (sValue.size() > kTextMax) sValue.resize(kTextMax);
  return sValue;
}

// One element of the FISCAL block stored into the block as the load reads it.
void StoreElement(stSettings& s, const char* szName, const std::string& sValue) {
  const int32_t iValue = TextToInt(sValue.c_str());
  if (std::strcmp(szName, "Version") == 0) {
    s.iVersion = iValue;
  } else if (std::strcmp(szName, "BlockRegister") == 0) {
    s.bBlockRegister = iValue != 0;
  } else if (std::strcmp(szName, "Path") == 0) {
    CopyText(s.szPath, sizeof s.szPath, sValue);
  } else if (std::strcmp(szName, "Log") == 0) {
    s.cLog = static_cast<int8_t>(static_cast<uint8_t>(iValue & 0xFF));
  } else if (std::strcmp(szName, "EfetuaReset") == 0) {
    s.bEfetuaReset = iValue != 0;
    if (iValue != 0) s.iResetCount = iValue - 1;
  } else {
    for (const auto& item : kItems) {
      if (std::strcmp(item.szName, szName) != 0) continue;
      if (uint8_t* pb = FlagField(s, item.iItem)) *pb = iValue != 0;
      if (int32_t* pi = NumberField(s, item.iItem)) *pi = iValue;
    }
  }
}

// Whether an element's text already gives the item's value held in s: such an element is
// left as the user wrote it ("7" for a flag on, " 9600", "3" for EfetuaReset's count).
bool bTextHolds(const stSettings& s, const stItem& item, const std::string& sText) {
  stSettings read = s;
  StoreElement(read, item.szName, sText);
  return ItemText(read, item) == ItemText(s, item) &&
         (item.eKindOf != eKind::kReset || read.iResetCount == s.iResetCount);
}

// A number's text the library reads whole: blanks, a sign, digits within 32 bits, blanks.
bool bPlainNumber(const std::string& sText) {
  size_t n = sText.find_first_not_of(" \t\r\n");
  if (n == std::string::npos) return false;
  const bool bNegative = sText[n] == '-';
  if (sText[n] == '+' || bNegative) ++n;
  const size_t nFirstDigit = n;
  int64_t llValue = 0;
  for (; n < sText.size() && std::isdigit(static_cast<unsigned char>(sText[n])); ++n) {
    llValue = llValue * 10 + (sText[n] - '0');
    if (llValue > int64_t{INT32_MAX} + 1) return false;
  }
  if (n == nFirstDigit || sText.find_first_not_of(" \t\r\n", n) != std::string::npos) return false;
  return llValue <= INT32_MAX || bNegative;
}

// The load's line for a settings file passed over for the registry.
std::string ReadFailedLine(const std::string& sWhy) {
  return "Norvane.xml n\xE3o lido: " + HostPath(kSettingsFile) + " " + sWhy +
         "; as configura\xE7\xF5" "es v\xEAm do registro";
}

}  // namespace

void CNorvaneApp::LoadSettings(stSettings& settings) {
  std::vector<std::string> lines;
  const int iRead = iReadSettingsXml(settings, &lines);
  for (const std::string& sLine : lines) NoteLoadLine(sLine);
  if (iRead != 1) {
    ReadSettingsRegistry(settings);
    return;
  }
  // Only the version changes: every item's element already gives the value just read, so it
  // stays as written. A file is rewritten at one load only; the settings dump still shows the
  // version read.
  if (settings.iVersion != kCurrentVersion) WriteSettingsXml(settings, 0);
}

int CNorvaneApp::iReadSettingsXml(stSettings& s, std::vector<std::string>* pLines) {
  auto say = [pLines](const std::string& sLine) {
    if (pLines != nullptr) pLines->push_back(sLine);
  };
  s.bSource = 0;
  stSettingsDoc file;
  std::string sWhy;
  if (!LoadDoc(file, sWhy)) {
    if (!sWhy.empty()) say(ReadFailedLine(sWhy));
    return 0;
  }
  pugi::xml_node fiscal = FirstElement(FirstElement(file.doc, "KORVA"), "FISCAL");
  if (!fiscal) {
    say(ReadFailedLine("n\xE3o tem o elemento FISCAL dentro de KORVA"));
    return 0;
  }
  s.bSource = 1;
  s.bMailSection = 0;
  s.bNetworkCopySection = 0;
  auto text = [](pugi::xml_node node) { return ElementValue(node); };

  CSettingElements elements(fiscal);
  static const char* const kElements[] = {
      "Version", "CAT52", "EAD", "Log", "MG_MinasLegal", "PAFECF", "Path", "RJ_CupomMania",
      "RJ_SSER_16", "SINTEGRA", "SpreadDownload", "FlagKO", "HorariodeVerao", "Port", "PortAuto",
      "RZ_Automatica", "Speed", "NaoCompactarLog", "BlockRegister", "EmulaCMC7",
      "TrocaTabelaPgto", "SetLocaleParcial", "EfetuaReset", "DesabilitaSleepGaveta",
      "TabelaNaoFiscal"};
  for (const char* szName : kElements) {
    pugi::xml_node node = elements.Find(szName);
    if (!node) continue;
    const std::string sValue = text(node);
    StoreElement(s, szName, sValue);
    // Such a text is kept as written (never rewritten to the number read): the log says what
    // the library makes of it.
    if (std::strcmp(szName, "Path") != 0 && !bPlainNumber(sValue)) {
      say("Norvane.xml: elemento " + std::string(szName) + " lido como " +
          std::to_string(TextToInt(sValue.c_str())) + ": \"" + ControlBytesShown(sValue) + "\" n\xE3o \xE9 um n\xFAmero");
    }
  }

  // The key files are settings of their own.
  if (auto n = elements.Find("EadKeyFile")) {
    CopyText(s.szEadKeyFile, sizeof s.szEadKeyFile, text(n));
  }
  if (auto n = elements.Find("DsKeyFile")) CopyText(s.szDsKeyFile, sizeof s.szDsKeyFile, text(n));

  // A second copy of an element is read by nobody: the load says so (the log, once on).
  std::vector<std::string> shown;
  std::vector<std::string> nested;
  if (pugi::xml_node mail = elements.Find("EMAIL")) {
    s.bMailSection = 1;
    CSettingElements c(mail);
    if (auto n = c.Find("ServidorSMTP")) CopyText(s.szServidorSMTP, sizeof s.szServidorSMTP, text(n));
    if (auto n = c.Find("Port")) s.iMailPort = TextToInt(text(n).c_str());
    if (auto n = c.Find("UserNameLogin")) CopyText(s.szUserNameLogin, sizeof s.szUserNameLogin, text(n));
    c.Find("Senha");  // the password is never kept: nothing reads it
    if (auto n = c.Find("RequerAutenticacao")) s.bRequerAutenticacao = TextToInt(text(n).c_str()) != 0;
    if (auto n = c.Find("EmailFrom")) CopyText(s.szEmailFrom, sizeof s.szEmailFrom, text(n));
    if (auto n = c.Find("EmailTo")) CopyText(s.szEmailTo, sizeof s.szEmailTo, text(n));
    c.NameCopies("EMAIL/", shown, nested);
  }
  if (pugi::xml_node copy = elements.Find("COPIAREDE")) {
    s.bNetworkCopySection = 1;
    CSettingElements c(copy);
    if (auto n = c.Find("CAMINHO")) CopyText(s.szCaminho, sizeof s.szCaminho, text(n));
    c.NameCopies("COPIAREDE/", shown, nested);
  }
  if (pugi::xml_node rows = elements.Find("AUTENTICA_PARCELAS")) {
    bool abRead[kInstalmentRows] = {};
    for (pugi::xml_node row = rows.child("PARCELA"); row; row = row.next_sibling("PARCELA")) {
      CSettingElements c(row);
      int iNumber = 1;
      if (auto n = c.Find("NUMERO")) iNumber = TextToInt(text(n).c_str());
      if (iNumber < 1) iNumber = 1;
      if (iNumber > kInstalmentRows) continue;
      // Of two rows of one number, as of two copies of an element, the first is read.
      if (abRead[iNumber - 1]) {
        const std::string sName = "PARCELA " + std::to_string(iNumber);
        if (std::find(shown.begin(), shown.end(), sName) == shown.end()) {
          shown.push_back(sName);
          nested.push_back("Norvane.xml: elemento " + sName + " ignorado: repetido");
        }
        continue;
      }
      abRead[iNumber - 1] = true;
      stInstalmentRow& target = s.instalments[iNumber - 1];
      if (auto n = c.Find("PAGAMENTO")) target.iPagamento = TextToInt(text(n).c_str());
      if (auto n = c.Find("EXPULSAR")) {
        std::string sValue = text(n);
        target.bExpulsar = (sValue[0] == 'B' || sValue[0] == 'b') ? 0 : 1;
      }
      if (auto n = c.Find("ATRASO")) target.iAtraso = TextToInt(text(n).c_str());
      c.NameCopies("PARCELA/", shown, nested);
    }
  }
  std::vector<std::string> lines;
  elements.NameCopies("", shown, lines);
  lines.insert(lines.end(), nested.begin(), nested.end());
  for (const std::string& sLine : lines) say(sLine);
  return 1;
}

void CNorvaneApp::ReadSettingsRegistry(stSettings& s) {
  CRegistryKey key;
  if (!key.Open(kRegistryKey, true)) return;
  static const int kReadOrder[] = {6, 5, 1, 9, 10, 11, 8, 7, 4, 3, 16, 2, 14, 17, 12, 13, 15,
                                   -1 /* BlockRegister */, 18, 19, 20, 23, 21, 24};
  stRegValue keyValue;
  if (key.GetValue("EadKeyFile", keyValue) && keyValue.eType == eRegType::kString) {
    CopyText(s.szEadKeyFile, sizeof s.szEadKeyFile, keyValue.sText.substr(0, kTextMax));
  }
  if (key.GetValue("DsKeyFile", keyValue) && keyValue.eType == eRegType::kString) {
    CopyText(s.szDsKeyFile, sizeof s.szDsKeyFile, keyValue.sText.substr(0, kTextMax));
  }
  for (int iItem : kReadOrder) {
    stRegValue value;
    if (iItem == -1) {
      if (key.GetValue("BlockRegister", value) && value.eType == eRegType::kDword) {
        s.bBlockRegister = value.dwValue != 0;
      }
      continue;
    }
    const stItem* pItem = FindItem(iItem);
    bool bRead = key.GetValue(pItem->szName, value);
    if (pItem->eKindOf == eKind::kText) {
      if (bRead && value.eType == eRegType::kString) {
        CopyText(s.szPath, sizeof s.szPath, value.sText.substr(0, kTextMax));
      } else {
        WriteRegistrySetting(s, iItem);
      }
      continue;
    }
    if (!bRead || value.eType != eRegType::kDword) {
      WriteRegistrySetting(s, iItem);
      continue;
    }
    int32_t iValue = static_cast<int32_t>(value.dwValue);
    switch (pItem->eKindOf) {
      case eKind::kLog: s.cLog = static_cast<int8_t>(static_cast<uint8_t>(iValue & 0xFF)); break;
      case eKind::kReset:
        s.bEfetuaReset = iValue != 0;
        if (iValue > 0) s.iResetCount = iValue - 1;
        break;
      case eKind::kFlag: *FlagField(s, iItem) = iValue != 0; break;
      case eKind::kNumber: *NumberField(s, iItem) = iValue; break;
      case eKind::kText: break;
    }
  }
}

void CNorvaneApp::WriteRegistrySetting(const stSettings& s, int iItem) {
  const stItem* pItem = FindItem(iItem);
  if (pItem == nullptr) return;
  CRegistryKey key;
  if (!key.Open(kRegistryKey, true)) return;
  if (pItem->eKindOf == eKind::kText) {
    key.SetString(pItem->szName, s.szPath);
  } else {
    key.SetDword(pItem->szName, static_cast<uint32_t>(TextToInt(ItemText(s, *pItem).c_str())));
  }
}

int CNorvaneApp::WriteSettingsXml(const stSettings& s, int iItem) {
  // A setting that cannot be saved lives in memory for the session: the log says why.
  auto refuse = [this](const std::string& sWhy) {
    NoteLoadLine("Norvane.xml n\xE3o regravado: " + sWhy);
    return 1;
  };
  stSettingsDoc file;
  std::string sWhy;
  if (!LoadDoc(file, sWhy)) return refuse(HostPath(kSettingsFile) + " " + (sWhy.empty() ? "n\xE3o existe" : sWhy));
  // The same bytes parsed once more without conversion, so that node offsets are offsets in
  // the file: only the changed items' contents are replaced, every other byte stays.
  pugi::xml_document raw;
  if (!raw.load_buffer(file.sBytes.data(), file.sBytes.size(), kRawParse, pugi::encoding_utf8)) {
    return refuse(HostPath(kSettingsFile) + " n\xE3o \xE9 XML v\xE1lido");
  }
  pugi::xml_node fiscal = FirstElement(FirstElement(raw, "KORVA"), "FISCAL");
  if (!fiscal) return refuse(HostPath(kSettingsFile) + " n\xE3o tem o elemento FISCAL dentro de KORVA");
  const bool bUtf8 = file.eEncoding == pugi::encoding_utf8;
  const pugi::xml_node readFiscal = FirstElement(FirstElement(file.doc, "KORVA"), "FISCAL");
  std::vector<stEdit> edits;
  for (const auto& item : kItems) {
    if (iItem != 0 && item.iItem != iItem) continue;
    // The element the load reads: the first of its name, wherever it stands.
    pugi::xml_node node = FirstElement(fiscal, item.szName);
    if (!node || bTextHolds(s, item, ElementValue(FirstElement(readFiscal, item.szName)))) continue;
    std::string sText = ItemText(s, item);
    if (bUtf8) sText = ToXml(sText.c_str());
    if (!bContentEdits(file.sBytes, node, sText, edits, sWhy)) return refuse(sWhy);
  }
  if (iItem == 0) {
    const std::string sVersion = std::to_string(kCurrentVersion);
    if (pugi::xml_node version = FirstElement(fiscal, "Version")) {
      if (ElementText(version) != sVersion && !bContentEdits(file.sBytes, version, sVersion, edits, sWhy)) {
        return refuse(sWhy);
      }
    } else {
      // The one element ever added: first in the block, indented as the element it precedes.
      pugi::xml_node first = fiscal.first_child();
      std::string sIndent;
      stDataSpan span;
      if (first.type() == pugi::node_pcdata && bDataSpan(file.sBytes, first, span)) {
        sIndent = file.sBytes.substr(span.nStart, span.nEnd - span.nStart);
        if (sIndent.find_first_not_of(" \t\r\n") != std::string::npos) sIndent.clear();
      }
      stEdit edit;
      if (!bStartTagInsert(file.sBytes, fiscal, sIndent + "<Version>" + sVersion + "</Version>", edit)) {
        return refuse("elemento FISCAL em forma inesperada");
      }
      edits.push_back(std::move(edit));
    }
  }
  if (edits.empty()) return 0;
  // The edits lie in distinct elements, or apart within one, so they never overlap; applied
  // in the file's order.
  std::sort(edits.begin(), edits.end(),
            [](const stEdit& a, const stEdit& b) { return a.nStart < b.nStart; });
  std::string sOut;
  size_t nCopied = 0;
  for (const stEdit& edit : edits) {
    sOut.append(file.sBytes, nCopied, edit.nStart - nCopied);
    sOut += edit.sReplacement;
    nCopied = edit.nEnd;
  }
  sOut.append(file.sBytes, nCopied, std::string::npos);
  pugi::xml_document check;
  if (!check.load_buffer(sOut.data(), sOut.size(), kRawParse, pugi::encoding_utf8)) {
    return refuse("o resultado n\xE3o seria XML v\xE1lido");
  }
  if (!ReplaceFileAtomically(HostPath(kSettingsFile), sOut, kSettingsFileMode)) {
    return refuse(HostPath(kSettingsFile) + " n\xE3o p\xF4" "de ser substitu\xED" "do");
  }
  return 0;
}

int CNorvaneApp::iSaveSetting(int iItem) {
  if (stSettings_.bSource == 0) {
    WriteRegistrySetting(stSettings_, iItem);
  } else if (FindItem(iItem) != nullptr) {
    WriteSettingsXml(stSettings_, iItem);
  }
  if (stSettings_.AnyAutomaticFile() && bJournalPathsPending) iPointJournalAtPrinterFolders();
  return 0;
}

int CNorvaneApp::iRegGetValue(const char* szName, char* szOut, size_t nOutSize, int iKind) {
  if (szName == nullptr || szOut == nullptr || nOutSize == 0) return 1;
  CRegistryKey key;
  stRegValue value;
  if (!key.Open(kRegistryKey, false) || !key.GetValue(szName, value)) return 1;
  if (iKind == 2 || iKind == 3) {
    if (value.eType != eRegType::kDword) return 1;
    std::snprintf(szOut, nOutSize, "%d", static_cast<int32_t>(value.dwValue));
  } else {
    if (value.eType != eRegType::kString) return 1;
    std::snprintf(szOut, std::min(nOutSize, kTextMax + 1), "%s", value.sText.c_str());
  }
  return 0;
}

int CNorvaneApp::iRegSetValue(const char* szName, const char* szText, int iKind) {
  if (szName == nullptr || szName[0] == '\0') {
    SetStatusAll({.iParamError = 6 * 256 + 1});
    return 1;
  }
  CRegistryKey key;
  if (!key.Open(kRegistryKey, true)) return 0;
  if (iKind == 2 || iKind == 3) {
    key.SetDword(szName, static_cast<uint32_t>(TextToInt(szText)));
  } else {
    key.SetString(szName, szText ? szText : "");
  }
  return 0;
}

void CNorvaneApp::LogSettings() {
  if (stSettings_.cLog == 0) return;
  const stSettings& s = stSettings_;
  std::string sDump = s.bSource ? "XML Values" : "Register Values";
  char szLine[kSettingTextSize + 64];
  auto add = [&](const char* szFormat, auto... args) {
    std::snprintf(szLine, sizeof szLine, szFormat, args...);
    sDump += '\n';
    sDump.append(17, ' ');
    sDump += szLine;
  };
  auto flag = [](int v) { return v != 0 ? 1 : 0; };
  add("Version: %d", s.iVersion);
  add("CAT52: %d", flag(s.bCAT52));
  add("EAD: %d", flag(s.bEAD));
  add("Log: %d", flag(s.cLog));
  add("MG_MinasLegal: %d", flag(s.bMG_MinasLegal));
  add("PAFECF: %d", flag(s.bPAFECF));
  add("Path: %s", s.szPath);
  add("RJ_CupomMania: %d", flag(s.bRJ_CupomMania));
  add("RJ_SSER_16: %d", flag(s.bRJ_SSER_16));
  add("SINTEGRA: %d", flag(s.bSINTEGRA));
  add("SpreadDownload: %d", flag(s.bSpreadDownload));
  add("FlagKO: %d", s.iFlagKO);
  add("HorariodeVerao: %d", s.iHorariodeVerao);
  add("Port: %d", s.iPort);
  add("PortAuto: %d", flag(s.bPortAuto));
  add("RZ_Automatica: %d", flag(s.bRZ_Automatica));
  add("Speed: %d", s.iSpeed);
  add("NaoCompactarLog: %d", flag(s.bNaoCompactarLog));
  add("EmulaCMC7: %d", flag(s.bEmulaCMC7));
  add("TrocaTabelaPgto: %d", flag(s.bTrocaTabelaPgto));
  add("TabelaNaoFiscal: %d", flag(s.bTabelaNaoFiscal));
  add("SetLocaleParcial: %d", flag(s.bSetLocaleParcial));
  add("EfetuaReset: %d", flag(s.bEfetuaReset));
  add("DesabilitaSleepGaveta: %d", flag(s.bDesabilitaSleepGaveta));
  add("%s", "EMAIL:");
  add("      ServidorSMTP: %s", s.szServidorSMTP);
  add("      Port: %d", s.iMailPort);
  add("      UserNameLogin: %s", s.szUserNameLogin);
  add("%s", "      Senha: ********");
  add("      RequerAutenticacao: %d", flag(s.bRequerAutenticacao));
  add("      EmailFrom: %s", s.szEmailFrom);
  add("      EmailTo: %s", s.szEmailTo);
  add("%s", "REDE:");
  add("      CAMINHO: %s", s.szCaminho);
  if (sDump.size() > kDumpMax) sDump.resize(kDumpMax);
  // Straight to the day file, also in mode 2.
  log.iWriteLine(sDump.c_str(), 1);
}

// ---- Setting switches ----

int CNorvaneApp::iSetSwitch(int iItem, int iValue) {
  uint8_t* pb = FlagField(stSettings_, iItem);
  if (pb == nullptr) return 0;
  *pb = iValue != 0 ? 1 : 0;
  iSaveSetting(iItem);
  return 0;
}

int CNorvaneApp::iSetSpreadDownload(int iValue) {
  pSpreadCache->SetEnabled(iValue);
  return iSetSwitch(3, iValue);
}
int CNorvaneApp::iSetSintegraAuto(int iValue) { return iSetSwitch(4, iValue); }
int CNorvaneApp::iSetEad(int iValue) { return iSetSwitch(5, iValue); }
int CNorvaneApp::iSetCat52Auto(int iValue) { return iSetSwitch(6, iValue); }
int CNorvaneApp::iSetRjSser16Auto(int iValue) {
  iSetSwitch(7, iValue);
  if (iValue != 0) iSetCat52Auto(0);
  return 0;
}
int CNorvaneApp::iSetCupomManiaMessage(int iValue) { return iSetSwitch(8, iValue); }
int CNorvaneApp::iSetMinasLegalMessage(int iValue) { return iSetSwitch(9, iValue); }
int CNorvaneApp::iSetPafEcfAuto(int iValue) { return iSetSwitch(10, iValue); }
int CNorvaneApp::iSetEmulaCmc7(int iValue) { return iSetSwitch(18, iValue); }
int CNorvaneApp::iAdjustSpreadBinary() { return pSpreadCache->iAdjustSpreadBinary(); }

}  // namespace norvane
