// Walks a class's message map chain for the first entry that matches a message.
#include "message_map.h"

namespace {

bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
  if (entry.message != message) return false;
  // Ids and notification codes count for WM_COMMAND alone; an entry for another message matches
  // whatever wParam holds.
  if (message != WM_COMMAND) return true;
  const UINT id = LOWORD(wParam);
  return HIWORD(wParam) == entry.code && id >= entry.firstId && id <= entry.lastId;
}

}  // namespace

const MessageMap* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

const MessageMap* CCmdTarget::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

bool CCmdTarget::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // The walk starts at the most derived table, so a derived class's entry wins over a base entry
  // for the same message.
  for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->thunk; ++entry) {
      if (Matches(*entry, message, wParam)) {
        result = entry->thunk(*this, wParam, lParam);
        return true;
      }
    }
  }
  // result is left as the caller set it, so it means something only after true.
  return false;
}
