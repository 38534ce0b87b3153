// Static message maps: one table of entries per class, chained to the base class's table.
#pragma once

#include <windows.h>

class CCmdTarget;

// Calls one handler with the message's parameters cracked to the handler's form.
using MessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
  UINT message;  // 0 ends the table
  UINT code;     // WM_COMMAND only: the notification code
  UINT firstId;  // WM_COMMAND only: the command id range, both ends included
  UINT lastId;
  MessageThunk thunk;
};

struct MessageMap {
  const MessageMap* (*base)();  // the base class's map; null at the root
  const MessageMapEntry* entries;
};

// The root of every message map: finds the first matching entry of the class's table, then of
// its bases' tables.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;

  // False when no entry of the chain matches; the message then gets default processing.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  virtual const MessageMap* GetMessageMap() const;
  static const MessageMap* GetThisMessageMap();
};

namespace framework_detail {

template <class>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using type = C;
};

template <auto F>
LRESULT CallVoid(CCmdTarget& target, WPARAM, LPARAM) {
  using C = typename MemberOf<decltype(F)>::type;
  (static_cast<C&>(target).*F)();
  return 0;
}

template <auto F>
LRESULT CallSysCommand(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
  using C = typename MemberOf<decltype(F)>::type;
  (static_cast<C&>(target).*F)(static_cast<UINT>(wParam), lParam);
  return 0;
}

template <auto F>
LRESULT CallQueryDragIcon(CCmdTarget& target, WPARAM, LPARAM) {
  using C = typename MemberOf<decltype(F)>::type;
  return reinterpret_cast<LRESULT>((static_cast<C&>(target).*F)());
}

}  // namespace framework_detail

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                  \
 protected:                                                                    \
  static const MessageMap* GetThisMessageMap();                                \
  const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                 \
  const MessageMap* theClass::GetMessageMap() const {                          \
    return GetThisMessageMap();                                                \
  }                                                                            \
  const MessageMap* theClass::GetThisMessageMap() {                            \
    using ThisClass [[maybe_unused]] = theClass;                               \
    using TheBaseClass = baseClass;                                            \
    static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                      \
      {0, 0, 0, 0, nullptr}};                                                  \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                               \
  }
// clang-format on

// A command with notification code 0: a button click, a menu item or a plain command.
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, 0, (id), (id), &framework_detail::CallVoid<&ThisClass::memberFxn>},
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, 0, &framework_detail::CallSysCommand<&ThisClass::OnSysCommand>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &framework_detail::CallVoid<&ThisClass::OnPaint>},
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, 0, &framework_detail::CallQueryDragIcon<&ThisClass::OnQueryDragIcon>},
