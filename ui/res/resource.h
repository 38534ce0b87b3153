// Identifiers of the resources and controls, shared by the resource script and the dialog code.
#pragma once

#define IDM_ABOUTBOX 0x0010

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_CONVERT_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_INPUT_DECIMAL 1003
#define IDC_INPUT_X86HEX 1005
#define IDC_INPUT_HFPHEX 1007
#define IDC_OUT_DECIMAL 1009
#define IDC_INPUT_TEXT 1010
#define IDC_OUT_X86_64 1011
#define IDC_OUT_X86_32 1012
#define IDC_OUT_HFP_64 1013
#define IDC_OUT_HFP_32 1014
#define IDC_GROUP_INPUT_TYPE 1015
#define IDC_ORDER_REGISTER 1017
#define IDC_ORDER_MEMORY 1018
#define IDC_GROUP_BITS 1019
#define IDC_GROUP_ORDER 1020
#define IDC_BITS_64 1021
#define IDC_BITS_32 1022
