#pragma once
// Stand-in for the service locators of the online services, replaced by the
// real ones: no built-in service address exists, so no locator request is
// ever made and the locators are done at once.

// Stores the built-in service addresses in the settings.
void service_locator_set_defaults();
// Creates the two service-locator requests.
void service_locator_start();
// Steps both locators; true when both are done or 5000 ms have passed.
bool service_locator_poll();
// Logs each locator's outcome and stores the first found service.
void service_locator_finish();
