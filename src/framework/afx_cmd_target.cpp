/*
 * Ends the class-information and message-table chains with a null base, and routes commands by
 * walking a target's tables from its most derived class towards the root.
 */
#include "framework/afx_cmd_target.h"

const CRuntimeClass CObject::classCObject{"CObject", nullptr};

const MessageMap& CCmdTarget::ThisMessageMap() {
  static const MessageMap map{nullptr, {}};
  return map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, WORD code, WPARAM wParam, LPARAM lParam) {
  for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (e.kind != MessageEntry::Kind::Command || e.code != code || id < e.firstId || id > e.lastId) continue;
      LRESULT result = 0;
      // A handler that returns false lets the search go on to later entries and base tables.
      if (e.handler(*this, wParam, lParam, result)) return TRUE;
    }
  }
  return FALSE;
}
