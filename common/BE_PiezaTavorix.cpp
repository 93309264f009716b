#include "common/BE_PiezaTavorix.h"
