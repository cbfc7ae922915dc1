#include "QD2/gameplay_3/BezierTree/QD2_BezierBranchComponent.h"

// Both halves carry no fields of their own: their cooked groups are empty and
// each kind adds its fields after them.
