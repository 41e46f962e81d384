// What each link result means, in the words of the library log.
#include <iterator>

#include "link/serial_link.h"

namespace norvane {

namespace {

// One row per link result, in the order of the codes.
constexpr const char* kLinkResultTexts[] = {
    "sem falha",                                                      // 0
    "porta ja aberta",                                                // 1
    "porta nao pode ser aberta",                                      // 2
    "porta nao aberta",                                               // 3
    "porta inexistente",                                              // 4
    "velocidade nao aceita",                                          // 5
    "a impressora nao respondeu",                                     // 6
    "falha ao escrever na porta",                                     // 7
    "impressora desligada ou cabo solto (CTS e DSR desligados)",      // 8
    "resposta ou pedido alem do limite",                              // 9
    "campo hexadecimal invalido na resposta",                         // 10
    "campo que a resposta nao traz",                                  // 11
    "resposta incompleta",                                            // 12
    "campo de tipo invalido",                                         // 13
    "dados nulos",                                                    // 14
    "espera anormal na porta",                                        // 15
    "tamanhos de buffer da porta recusados",                          // 16
    "paridade nao aceita",                                            // 17
    "bits de dados nao aceitos",                                      // 18
    "bits de parada nao aceitos",                                     // 19
    "configuracao da linha recusada pela porta",                      // 20
    "tempos de espera recusados pela porta",                          // 21
    "escrita nao concluida ou resposta inesperada",                   // 22
    "falha de leitura da porta",                                      // 23
    "a impressora recusou o pedido (NAK)",                            // 24
    "nenhuma porta aberta",                                           // 25
    "linhas de controle da porta ilegiveis",                          // 26
    "soma de verificacao errada na resposta",                         // 27
    "impressora ocupada alem do limite",                              // 28
    "resposta a outro pedido (sequencia errada)",                     // 29
};

}  // namespace

// Looks the code up by position and returns a pointer to a string literal, never null, so the
// caller can print it directly and must not free it. Code 0 gives "sem falha" and code 29, the
// last row, gives the wrong-sequence text.
const char* LinkResultText(int iLinkResult) {
  // Both bounds are needed. The cast keeps the comparison signed, so -1 passes the upper test (-1
  // >= 30 is false) and only the first test stops it. The upper limit follows the table: with 30
  // rows, 29 is accepted and 30 is not, and an added row moves it without a change here.
  if (iLinkResult < 0 || iLinkResult >= static_cast<int>(std::size(kLinkResultTexts))) {
    return "resultado desconhecido";
  }
  // The code itself is the index, so a new result needs its row at exactly its own number. A row
  // inserted before 6 would shift the later ones, and code 7 would then read "a impressora nao
  // respondeu", with no error from the bounds test.
  return kLinkResultTexts[iLinkResult];
}

}  // namespace norvane
