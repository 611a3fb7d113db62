#pragma once
// The transfer of a three-state check box: 0 clear, 1 ticked, anything else indeterminate;
// read back as 0, 1 or 2.

#include "platform/kit/transfer.h"

// valueIn goes to the box when the dialog sets its controls; valueOut receives the state only
// when the dialog reads them. A size query moves nothing.
void TransferTriStateButton(const owl::TTransferInfo& info, int id, int valueIn, int& valueOut);
