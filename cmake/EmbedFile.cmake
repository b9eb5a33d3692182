# launcher_embed_file(TARGET FILE SYMBOL)
# Compiles FILE's bytes into TARGET as `extern const unsigned char SYMBOL[]` and
# `extern const size_t SYMBOL_size`, in namespace launcher::embedded. Read at configure time;
# CMake configures again when the file changes.
function(launcher_embed_file target file symbol)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
         "\\1\n" bytes "${bytes}")
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include <cstddef>
namespace launcher::embedded {
extern const unsigned char ${symbol}[] = {
${bytes}};
extern const size_t ${symbol}_size = sizeof(${symbol});
}  // namespace launcher::embedded
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  target_sources(${target} PRIVATE ${source})
endfunction()
