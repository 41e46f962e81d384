// The persisted settings of the library: numbered items 1 to 24 (no item 22) and the
// unnumbered values read with them.
#pragma once

#include <cstdint>

namespace norvane {

constexpr int kInstalmentRows = 24;
constexpr int kSettingTextSize = 1025;

struct stInstalmentRow {
  int32_t iPagamento = 0;
  int32_t iAtraso = 0;
  uint8_t bExpulsar = 1;
};

struct stSettings {
  uint8_t bSource = 0;  // 1: the settings file was loaded; 0: the registry is the store
  int32_t iVersion = 0;
  uint8_t bCAT52 = 0;           // item 6
  uint8_t bEAD = 0;             // item 5
  int8_t cLog = 0;              // item 1
  uint8_t bMG_MinasLegal = 0;   // item 9
  uint8_t bPAFECF = 0;          // item 10
  char szPath[kSettingTextSize] = {};  // item 11
  uint8_t bRJ_CupomMania = 0;   // item 8
  uint8_t bRJ_SSER_16 = 0;      // item 7
  uint8_t bSINTEGRA = 0;        // item 4
  uint8_t bSpreadDownload = 0;  // item 3
  int32_t iFlagKO = 0;          // item 16
  int32_t iHorariodeVerao = 0;  // item 2
  int32_t iPort = 0;            // item 14
  uint8_t bPortAuto = 0;        // item 17
  uint8_t bRZ_Automatica = 0;   // item 12
  int32_t iSpeed = 0;           // item 13
  uint8_t bNaoCompactarLog = 0; // item 15
  uint8_t bMailSection = 0;
  uint8_t bNetworkCopySection = 0;
  uint8_t bBlockRegister = 0;
  uint8_t bEmulaCMC7 = 0;       // item 18
  uint8_t bTrocaTabelaPgto = 0; // item 19
  uint8_t bSetLocaleParcial = 0;  // item 20
  uint8_t bEfetuaReset = 0;     // item 21
  int32_t iResetCount = 0;
  uint8_t bDesabilitaSleepGaveta = 0;  // item 23
  uint8_t bTabelaNaoFiscal = 0;        // item 24
  stInstalmentRow instalments[kInstalmentRows];
  char szServidorSMTP[kSettingTextSize] = {};
  int32_t iMailPort = 0;
  char szUserNameLogin[kSettingTextSize] = {};
  uint8_t bRequerAutenticacao = 0;
  char szEmailFrom[kSettingTextSize] = {};
  char szEmailTo[kSettingTextSize] = {};
  char szCaminho[kSettingTextSize] = {};
  // Private keys live in files of their own, never in the library.
  char szEadKeyFile[kSettingTextSize] = "\\keys\\ead_private.pem";
  char szDsKeyFile[kSettingTextSize] = "\\keys\\ds_private.pem";

  bool AnyAutomaticFile() const { return bCAT52 || bPAFECF || bSINTEGRA || bRJ_SSER_16; }
};

}  // namespace norvane
