// CConvertApp: the application, which runs the main dialog and ends when it closes.
#pragma once

#include "framework.h"

class CConvertApp : public CWinApp {
 public:
  CConvertApp();
  ~CConvertApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CConvertApp theApp;
