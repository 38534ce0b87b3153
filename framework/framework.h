// The class layer over Win32 that the application and its dialogs are written against.
#pragma once

#include "cstring.h"
#include "data_exchange.h"
#include "dialog.h"
#include "menu.h"
#include "message_map.h"
#include "paint_dc.h"
#include "win_app.h"
#include "wnd.h"
