/*
 * Answers without network traffic; failureState is ignored because no login can fail.
 */
#include "online/account_requests_standin.h"

int32_t campaign_net_start_login(int32_t failureState, int32_t nextState) {
    (void)failureState;
    return nextState;
}

bool campaign_net_requests_available() {
    return false;
}
