#pragma once

#include <webkit2/webkit2.h>

namespace launcher::platform::linux_backend {

// The client is not linked with WebKitGTK: loading it and the libraries below it as the program
// starts would cost the launcher's first frame about a third of its time, for views made only
// after that frame. The library is loaded when it is first needed.
//
// Each function of WebKit (and of the JavaScript engine and HTTP library below it) that the
// backend calls has a pointer here under the function's own name, typed from WebKit's header:
// in this namespace the pointer hides the declaration, so the backend's code (and WebKit's
// macros, such as WEBKIT_WEB_VIEW) calls WebKit through it. A function missing from the list
// fails the shipped client's link, since nothing else would define it there.
#define LAUNCHER_WEBKIT_FUNCTIONS(X)                                        \
  X(jsc_value_is_string)                                                    \
  X(jsc_value_to_string)                                                    \
  X(soup_message_headers_get_content_disposition)                           \
  X(webkit_download_cancel)                                                 \
  X(webkit_navigation_action_get_request)                                   \
  X(webkit_navigation_policy_decision_get_navigation_action)                \
  X(webkit_navigation_policy_decision_get_type)                             \
  X(webkit_policy_decision_get_type)                                        \
  X(webkit_policy_decision_ignore)                                          \
  X(webkit_response_policy_decision_get_request)                            \
  X(webkit_response_policy_decision_get_response)                           \
  X(webkit_response_policy_decision_get_type)                               \
  X(webkit_response_policy_decision_is_main_frame_main_resource)            \
  X(webkit_response_policy_decision_is_mime_type_supported)                 \
  X(webkit_script_dialog_confirm_set_confirmed)                             \
  X(webkit_script_dialog_get_dialog_type)                                   \
  X(webkit_settings_set_hardware_acceleration_policy)                       \
  X(webkit_uri_request_get_uri)                                             \
  X(webkit_uri_response_get_http_headers)                                   \
  X(webkit_user_content_manager_add_script)                                 \
  X(webkit_user_content_manager_add_style_sheet)                            \
  X(webkit_user_content_manager_new)                                        \
  X(webkit_user_content_manager_register_script_message_handler_with_reply) \
  X(webkit_user_content_manager_remove_script)                              \
  X(webkit_user_content_manager_unregister_script_message_handler_in_world) \
  X(webkit_user_script_new)                                                 \
  X(webkit_user_script_new_for_world)                                       \
  X(webkit_user_script_unref)                                               \
  X(webkit_user_style_sheet_new)                                            \
  X(webkit_user_style_sheet_unref)                                          \
  X(webkit_web_context_get_default)                                         \
  X(webkit_web_context_get_website_data_manager)                            \
  X(webkit_web_view_call_async_javascript_function)                         \
  X(webkit_web_view_call_async_javascript_function_finish)                  \
  X(webkit_web_view_get_context)                                            \
  X(webkit_web_view_get_settings)                                           \
  X(webkit_web_view_get_type)                                               \
  X(webkit_web_view_get_uri)                                                \
  X(webkit_web_view_load_uri)                                               \
  X(webkit_web_view_new_with_user_content_manager)                          \
  X(webkit_website_data_manager_clear)                                      \
  X(webkit_website_data_manager_clear_finish)                               \
  X(webkit_website_data_manager_get_type)

#define LAUNCHER_WEBKIT_POINTER(name) inline decltype(&::name) name = nullptr;
LAUNCHER_WEBKIT_FUNCTIONS(LAUNCHER_WEBKIT_POINTER)
#undef LAUNCHER_WEBKIT_POINTER

// Loads the library once and sets every pointer above; false, with the loader's reason on
// stderr, when the library or one of its functions is missing: no view is made then.
bool LoadWebKit();
// Whether LoadWebKit has succeeded: before it, no view of WebKit's exists.
bool WebKitLoaded();

}  // namespace launcher::platform::linux_backend
