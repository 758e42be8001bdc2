// Scripts the engine adds to every document as it is created, before the
// page's own run: what WebView2 offers no setting for.
#pragma once

namespace browser::webview2 {

// There is no setting that refuses print: with the browser's keys off and the
// menu without it, what is left is the page's own window.print, replaced in
// every frame by one that does nothing and cannot be put back.
inline constexpr wchar_t kNoPrintScript[] =
    L"(() => { const print = function print() {};"
    L" try { Object.defineProperty(window, 'print', {value: print, writable: false, configurable: false}); }"
    L" catch (e) {} })();";

// The view's DOCHOSTUIFLAG_SCROLL_NO: the top document shows no scroll bars.
inline constexpr wchar_t kNoScrollBarsScript[] =
    L"(() => { if (window !== window.top) return;"
    L" const add = () => { const s = document.createElement('style');"
    L" s.textContent = 'html, body { overflow: hidden !important; }'; document.documentElement.appendChild(s); };"
    L" if (document.documentElement) add();"
    L" else new MutationObserver((m, o) => { if (document.documentElement) { o.disconnect(); add(); } })"
    L".observe(document, {childList: true}); })();";

}  // namespace browser::webview2
