#pragma once
// The rule viewer lives with the purchase-invoice item window, which opens it too.
#include "purchases/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
