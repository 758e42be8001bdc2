// What a browser view needs from an engine, and the process's engine factory
// (the program installs WebKit's; tests install their own).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/win_types.h"

namespace host {
class NativeChild;
}

namespace browser {

// What an engine reports, implemented by the view. Every call but the two
// questions (HostFlags, MayHoldPointer) comes from the message loop (a step
// posted to the pane), never from inside a call on the engine, as a real
// engine's events do.
class EngineEvents {
 public:
  // A navigation of the top page (mainFrame) or of a frame was committed.
  virtual void NavigationCommitted(const std::string& url, bool mainFrame) = 0;
  virtual void DocumentComplete(const std::string& url, bool mainFrame) = 0;
  // The link under the pointer; empty when there is none.
  virtual void StatusTextChanged(const std::string& text) = 0;
  // A page asks for a new window; true cancels it (nothing opens).
  virtual bool NewWindowRequested(const std::string& url, const std::string& referrer, DWORD flags) = 0;
  // Asked as each document is set up, before it paints: DOCHOSTUIFLAG bits.
  virtual DWORD HostFlags() = 0;
  // Asked when the page asks to hold the pointer (page_rules/permission_rule.h):
  // whether this view is one that may grant it (the game view).
  virtual bool MayHoldPointer() = 0;

 protected:
  ~EngineEvents() = default;
};

enum class DocumentKind { None, Other, Html };  // Other: a picture, a text file...
enum class BodyKind { None, Body, Frameset };

class Engine {
 public:
  virtual ~Engine() = default;

  virtual void Navigate(const std::string& url) = 0;
  virtual void Stop() = 0;
  virtual void Reload() = 0;
  // Silent: the engine shows no dialog boxes of its own.
  virtual void SetSilent(bool silent) = 0;
  virtual bool Silent() const = 0;
  // Pages drawn at `factor` times their own size (1: as written), the one
  // shown and every one after it, as a browser's zoom.
  virtual void SetZoom(double factor) = 0;
  virtual bool Busy() const = 0;
  virtual std::string LocationUrl() const = 0;

  // The top-level document, and its body; the setters change the live page
  // and return false when there is nothing to change.
  virtual DocumentKind TopDocument() const = 0;
  virtual BodyKind TopBody() const = 0;
  virtual bool SetBodyAttribute(const std::string& name, const std::string& value) = 0;
  virtual bool SetBodyStyle(const std::string& property, const std::string& value) = 0;


  // The widget the host places over the pane.
  virtual host::NativeChild* Widget() = 0;
  // Input on its way to the engine's own windows, before the message loop
  // dispatches it: true when the engine took it (a key the page handles).
  // An engine whose widget takes its input from the host leaves it.
  virtual bool PreTranslateInput(MSG*) { return false; }
  // The view is going: no more events reach it.
  virtual void Disconnect() = 0;
};

using EngineFactory = std::function<std::unique_ptr<Engine>(HWND pane, EngineEvents* events)>;
void SetEngineFactory(EngineFactory factory);
// A new engine from the installed factory; the process stops when none is.
std::unique_ptr<Engine> CreateEngine(HWND pane, EngineEvents* events);

// Where an engine keeps a cache of its own beside the platform's URL cache
// (a profile of its own), what clears it; ClearEngineCaches runs it.
void SetEngineCacheClearer(std::function<void()> clear);
void ClearEngineCaches();

// The pane: the child window that holds an engine's widget. Its window
// procedure runs the steps engines post to it.
LPCSTR PaneClassName();
// Runs `step` from the message loop in the pane's window procedure; the step
// is dropped when the pane is destroyed or its owner calls DropPosted first.
void PostToPane(HWND pane, const void* owner, std::function<void()> step);
void DropPosted(const void* owner);

}  // namespace browser
