#pragma once

#include <QString>

// The packaged demo store ("assets/demo_data/demo_data.json", written by
// scripts/make_demo_data.py): the branch the demo sign-in stores must be the payload's branch,
// since applying a payload picks the stored branch by "branchId". These are the defaults of the
// demo account's settings.
namespace DemoStore {

inline constexpr const char* dataAsset = "assets/demo_data/demo_data.json";
inline constexpr const char* companyId = "d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90";
inline constexpr const char* branchId = "d3a0b4a9c7e14f28b5d6a3e9c2f18b47";
inline constexpr const char* branchName = "Demo Noodle House";
// The demo account's sign-in on the login page.
inline constexpr const char* userName = "demo-user";
inline constexpr const char* password = "246810";

}  // namespace DemoStore

// The built-in demo account of the login page: settings, each read from its environment
// variable (POS_DEMO_USER_NAME, POS_DEMO_PASSWORD, POS_DEMO_COMPANY_ID, POS_DEMO_BRANCH_ID,
// POS_DEMO_BRANCH_NAME) when set and non-empty, else the packaged demo store's value. The
// password is never logged.
struct DemoAccount {
  QString userName;
  QString password;
  QString companyId;
  QString branchId;
  QString branchName;

  static DemoAccount settings();
};
