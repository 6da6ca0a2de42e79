object ScaleDlg: TScaleDlg
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Scale'
  ClientHeight = 93
  ClientWidth = 238
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object ScaleLabel: TLabel
    Left = 12
    Top = 20
    Width = 70
    Height = 13
    Caption = 'Scaling factor'
  end
  object PercentLabel: TLabel
    Left = 178
    Top = 20
    Width = 8
    Height = 13
    Caption = '%'
  end
  object ScaleEdit: TEdit
    Left = 100
    Top = 16
    Width = 72
    Height = 21
    TabOrder = 0
    Text = '100'
  end
  object OKBtn: TButton
    Left = 72
    Top = 58
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    OnClick = OKBtnClick
    TabOrder = 1
  end
  object CancelBtn: TButton
    Left = 155
    Top = 58
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
