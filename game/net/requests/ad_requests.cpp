#include "game/net/requests/ad_requests.h"
