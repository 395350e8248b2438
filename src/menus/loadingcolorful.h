#pragma once
// The many-coloured progress bar: it fills exactly as the plain one; only its picture differs.

#include "menus/loadingbar.h"

namespace bv {

class loadingcolorful : public loadingbar {};

}  // namespace bv
