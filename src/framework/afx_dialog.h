// Dialog windows from templates, modal (DoModal) or modeless (Create).
#pragma once

#include "framework/afx_wnd.h"

// A window built from a dialog template. DoModal uses the template id and parent in m_nIDHelp and
// m_pParentWnd, which the constructor sets and Create overwrites.
class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}

  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }

  virtual INT_PTR DoModal();
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // TRUE lets the dialog manager set the initial focus, so an override that sets it itself returns
  // FALSE.
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void EndDialog(int result);
  BOOL PreTranslateMessage(MSG* msg) override;

  UINT m_nIDHelp;
  CWnd* m_pParentWnd;

 protected:
  BOOL CreateIndirect(UINT templateId, CWnd* parent);
  int RunModalLoop();
  // Calls the virtual OnOK, so a subclass's override runs without a table entry of its own.
  void OnCommandOK() { OnOK(); }
  void OnCommandCancel() { OnCancel(); }

  bool continueModal_ = false;
  int modalResult_ = -1;

  friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// Behaves as CDialog, with an empty table of its own chained to the base one.
class CDialogEx : public CDialog {
 public:
  using CDialog::CDialog;
  static const MessageMap& ThisMessageMap();
  const MessageMap* GetMessageMap() const override { return &ThisMessageMap(); }
};

INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
