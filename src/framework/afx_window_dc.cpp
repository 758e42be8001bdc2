// The DCs a window opens for its lifetime: here, beside the window they take.
#include "framework/afx_dc.h"
#include "framework/afx_wnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd->m_hWnd) { Attach(::BeginPaint(hwnd_, &m_ps)); }

CPaintDC::~CPaintDC() {
  ::EndPaint(hwnd_, &m_ps);
  Detach();
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(hwnd_)); }

CClientDC::~CClientDC() { ::ReleaseDC(hwnd_, Detach()); }
