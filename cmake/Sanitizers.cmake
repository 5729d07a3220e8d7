# The test build runs every test under ASan and UBSan.
if(ORRERY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(ORRERY_SANITIZED=1)
endif()
