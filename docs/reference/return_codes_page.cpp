// Writes the reference's page of printer return codes from the table the library answers with,
// so the page and KORVA_Obter_Mensagem_Erro never disagree.
#include <cstdio>
#include <string>

#include "frame/return_messages.h"

namespace {

// A message as a table cell: the reference's tool reads these characters as markup.
std::string CellText(const char* szMessage) {
  std::string sOut;
  for (const char* p = szMessage; *p != '\0'; ++p) {
    const char c = *p;
    if (c == '|' || c == '\\' || c == '*' || c == '_' || c == '<' || c == '>' || c == '&' ||
        c == '@' || c == '#' || c == '%') {
      sOut += '\\';
    }
    sOut += c;
  }
  return sOut;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: return_codes_page <output.md>\n");
    return 2;
  }
  const std::string sTemp = std::string(argv[1]) + ".part";
  std::FILE* pFile = std::fopen(sTemp.c_str(), "wb");
  if (pFile == nullptr) {
    std::perror(sTemp.c_str());
    return 1;
  }
  std::fprintf(pFile,
               "Return codes {#return_codes}\n"
               "============\n\n"
               "Every printer reply carries a return code of four hexadecimal digits; the last "
               "one stays in the status record (see @ref error_model). "
               "KORVA_Obter_Mensagem_Erro() gives the message of a code (either case, judged by "
               "its first four characters) and returns 1 with \"Erro nao existente na tabela.\" "
               "for a code not listed here. 0000 is success.\n\n"
               "| Code | Message |\n"
               "|------|---------|\n");
  for (const norvane::stErrorMessage* p = norvane::ErrorMessageTable(); p->szCode[0] != '\0';
       ++p) {
    std::fprintf(pFile, "| %s | %s |\n", p->szCode, CellText(p->szMessage).c_str());
  }
  const bool bWritten = std::ferror(pFile) == 0;
  if (std::fclose(pFile) != 0 || !bWritten || std::rename(sTemp.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    std::remove(sTemp.c_str());
    return 1;
  }
  return 0;
}
