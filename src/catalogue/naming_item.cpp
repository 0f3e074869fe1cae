#include "catalogue/naming_item.h"
