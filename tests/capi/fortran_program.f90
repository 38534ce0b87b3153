! A Fortran program of the C interface through iso_c_binding: System/360 short patterns known
! from the format's definition to binary32, read back as Fortran reals.
program fortran_program
  use, intrinsic :: iso_c_binding
  implicit none

  type, bind(c) :: kv_recode_spec
    integer(c_int) :: from_format, from_order, to_format, to_order, rounding
  end type

  type, bind(c) :: kv_counts
    integer(c_int64_t) :: elements
    integer(c_int64_t) :: kinds(32)
  end type

  interface
    integer(c_int) function kv_format_by_name(name) bind(c)
      import :: c_int, c_char
      character(kind=c_char), intent(in) :: name(*)
    end function
    integer(c_int) function kv_kind_index(key) bind(c)
      import :: c_int, c_char
      character(kind=c_char), intent(in) :: key(*)
    end function
    integer(c_int) function kv_recode(spec, in, in_bytes, out, out_bytes, counts) bind(c)
      import :: c_int, c_size_t, c_ptr, kv_recode_spec, kv_counts
      type(kv_recode_spec), intent(in) :: spec
      type(c_ptr), value :: in, out
      integer(c_size_t), value :: in_bytes, out_bytes
      type(kv_counts), intent(inout) :: counts
    end function
  end interface

  integer(c_int), parameter :: kv_ok = 0, kv_order_big = 1, kv_order_native_little = 0
  ! -118.625, 1 and 0.5 as System/360 short, the bytes in file order (C276A000 41100000
  ! 40800000) as signed bytes.
  integer(c_int8_t), target :: shorts(12) = &
      [-62_c_int8_t, 118_c_int8_t, -96_c_int8_t, 0_c_int8_t, 65_c_int8_t, 16_c_int8_t, &
       0_c_int8_t, 0_c_int8_t, 64_c_int8_t, -127_c_int8_t - 1_c_int8_t, 0_c_int8_t, 0_c_int8_t]
  real(c_float), target :: values(3)
  type(kv_recode_spec) :: spec
  type(kv_counts) :: counts
  integer(c_int) :: status

  spec = kv_recode_spec(kv_format_by_name("hfp-short" // c_null_char), kv_order_big, &
                        kv_format_by_name("binary32" // c_null_char), kv_order_native_little, 0)
  counts%elements = 0
  counts%kinds = 0
  status = kv_recode(spec, c_loc(shorts), int(size(shorts), c_size_t), c_loc(values), &
                     int(4 * size(values), c_size_t), counts)
  if (status /= kv_ok) error stop "kv_recode failed"
  if (any(values /= [-118.625_c_float, 1.0_c_float, 0.5_c_float])) error stop "wrong values"
  if (counts%elements /= 3) error stop "wrong element count"
  if (counts%kinds(kv_kind_index("exact" // c_null_char) + 1) /= 3) error stop "not all exact"
  print '(a)', "fortran_program: all checks passed"
end program
